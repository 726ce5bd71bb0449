// The stress scene (tests/support/stress_scene.h) at a quarter, half, full and double its counts
// (the argument is the size in quarters): 50 AI cars chasing pacers round a road, 300 pedestrians
// walking their nodes, 20 deformable cars ramming each other in pairs, 1,000 crates at rest and the
// radar, at full size. After five seconds of play (the crates asleep, the traffic under way), each
// timed iteration is one whole headless frame of World::step_frame(1/60 s).
//
// Counters: "bodies" and "awake" (simulated bodies, and those awake at the end), and
// "allocs_per_frame", heap allocations per timed frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"
#include "tests/support/stress_scene.h"

namespace bench {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 300;

void BM_StressScene(benchmark::State& state) {
    platform::World world(platform::WorldConfig{.asset_dir = testing_support::stress_assets()});
    std::string error;
    if (!testing_support::load_stress_scene(world, static_cast<double>(state.range(0)) / 4,
                                            error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) world.step_frame(kFrame);
    const std::size_t allocations = heap_allocations();
    for (auto _ : state) world.step_frame(kFrame);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(heap_allocations() - allocations) / frames;
    std::vector<platform::Rigidbody*> bodies;
    world.find_objects_of_type(bodies);
    int awake = 0;
    for (const platform::Rigidbody* b : bodies) awake += !b->is_sleeping();
    state.counters["bodies"] = static_cast<double>(bodies.size());
    state.counters["awake"] = awake;
}
BENCHMARK(BM_StressScene)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench
