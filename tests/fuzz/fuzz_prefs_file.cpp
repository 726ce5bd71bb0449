// libFuzzer target for the preferences store: the input becomes prefs.sqlite in an empty data
// folder (the first half of it, with the second half as the last good copy beside it) and the
// store is opened on it. Whatever the bytes, opening must not crash, every value must read, and a
// write the store reports as saved must be there when the store is opened again.
//
// Run: build-fuzz/fuzz_prefs_file -max_len=16384 -max_total_time=60 tests/fuzz/prefs_corpus
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/prefs/preferences.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void write(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const fs::path dir =
        fs::temp_directory_path() / ("tolvaneer-fuzz-prefs-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A valid database needs its whole first page; most inputs are one file, some are two.
    const std::size_t half = size > 8192 ? size / 2 : size;
    write(dir / "prefs.sqlite", bytes.substr(0, half));
    if (half < size) write(dir / "prefs.sqlite.bak", bytes.substr(half));

    platform::Log log;
    bool saved = false;
    {
        platform::Preferences prefs(dir, log);
        for (const auto& entry : prefs.all()) {
            prefs.get_int(entry.key, 0);
            prefs.get_string(entry.key, "");
        }
        prefs.set_int("GetCoins", 1234);
        prefs.set_string("LastRewardTime", "2026-12-23T15:04:05.0000000+00:00");
        saved = prefs.commit() && prefs.persistent();
    }
    if (saved) {
        platform::Preferences again(dir, log);
        check(again.get_int("GetCoins") == 1234);
        check(again.get_string("LastRewardTime") == "2026-12-23T15:04:05.0000000+00:00");
    }
    return 0;
}
