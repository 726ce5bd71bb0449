// Per-frame cost of playing a long input script: a million steps spread over the run, one
// frame at a time. The player keeps its place in the script, so a frame costs the steps due in
// it, not the length of the script.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/script_player.h"
#include "platform/log.h"
#include "tests/support/idle_script_input.h"

namespace {

class CountingInput : public testing_support::IdleScriptInput {
public:
    std::string tap(std::string_view) override {
        ++taps;
        return {};
    }
    long taps = 0;
};

void BM_ScriptPlayerFrame(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<app::ScriptStep> steps(count);
    for (std::size_t i = 0; i < count; ++i) {
        steps[i].index = i;
        steps[i].kind = app::StepKind::Tap;
        steps[i].target = "Canvas/Button";
        // Half on the frame clock, half on real time, five steps due per frame.
        if (i % 2 == 0)
            steps[i].frame = static_cast<int64_t>(i / 5 + 1);
        else
            steps[i].at = static_cast<double>(i / 5) / 60.0;
    }
    platform::Log log;
    CountingInput input;
    app::ScriptPlayer player(std::move(steps), input, log);
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        player.before_frame(frame, static_cast<double>(frame - 1) / 60.0);
    }
    state.counters["steps_per_frame"] =
        benchmark::Counter(static_cast<double>(input.taps) / static_cast<double>(frame));
}
BENCHMARK(BM_ScriptPlayerFrame)->Arg(1'000'000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
