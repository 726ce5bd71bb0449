// libFuzzer target for input scripts: the input is read as a script file, checked, and a good
// script is played for a few hundred frames against an input that records nothing. A bad script
// must come back as one message naming the file; a good one must play without a crash and give
// one report entry per step.
//
// Run: build-fuzz/fuzz_input_script -max_len=4096 -max_total_time=60 tests/fuzz/script_corpus
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/script_player.h"
#include "platform/log.h"
#include "tests/support/idle_script_input.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

class NoInput : public testing_support::IdleScriptInput {
public:
    std::string tap(std::string_view path) override {
        return path == "missing" ? "no such button" : "";
    }
};

const std::filesystem::path& script_file() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("tolvaneer-fuzz-script-" + std::to_string(::getpid()) + ".json");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    {
        std::ofstream out(script_file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const app::InputNames names{[](std::string_view key) { return key == "K" || key == "Escape"; }};
    std::vector<app::ScriptStep> steps;
    const std::string error = app::load_input_script(script_file(), names, steps);
    if (!error.empty()) {
        check(steps.empty());
        check(error.starts_with("[" + script_file().string() + "] "));
        return 0;
    }
    const std::size_t count = steps.size();
    platform::Log log;
    NoInput input;
    app::ScriptPlayer player(std::move(steps), input, log);
    for (int64_t frame = 1; frame <= 300; ++frame)
        player.before_frame(frame, static_cast<double>(frame) / 60.0);
    check(player.to_json().size() == count);
    check(player.failures() <= count);
    return 0;
}
