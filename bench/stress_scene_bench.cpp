// The stress scene (tests/support/stress_scene.h) at a quarter, half, full and double its counts
// (the argument is the size in quarters): 50 AI cars chasing pacers round a road, 300 pedestrians
// walking their nodes, 20 deformable cars ramming each other in pairs, 1,000 crates at rest and the
// radar, at full size. After five seconds of play (the crates asleep, the traffic under way), each
// timed iteration is one whole headless frame of World::step_frame(1/60 s).
//
// Counters: "bodies" and "awake" (simulated bodies, and those awake at the end), and
// "allocs_per_frame", heap allocations per timed frame.
//
// BM_StressSceneCopies is the control: the same work as a size of BM_StressScene, split into that
// many quarter-size worlds stepped one after the other (the argument is the number of worlds).
// Each world's step then works on a quarter-size scene, which stays in the core's caches for the
// length of the step; what the full scene costs beyond its copies is what one larger world costs
// over several small ones.
#include <benchmark/benchmark.h>

#include <memory>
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

// A world with the stress scene at `scale`, played for the warm-up; null (the benchmark skipped)
// if the scene does not load.
std::unique_ptr<platform::World> stress_world(benchmark::State& state, double scale) {
    auto world = std::make_unique<platform::World>(
        platform::WorldConfig{.asset_dir = testing_support::stress_assets()});
    std::string error;
    if (!testing_support::load_stress_scene(*world, scale, error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) world->step_frame(kFrame);
    return world;
}

void BM_StressScene(benchmark::State& state) {
    const std::unique_ptr<platform::World> scene =
        stress_world(state, static_cast<double>(state.range(0)) / 4);
    if (!scene) return;
    platform::World& world = *scene;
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

void BM_StressSceneCopies(benchmark::State& state) {
    std::vector<std::unique_ptr<platform::World>> worlds;
    for (int i = 0; i < state.range(0); ++i) {
        worlds.push_back(stress_world(state, 0.25));
        if (!worlds.back()) return;
    }
    const std::size_t allocations = heap_allocations();
    for (auto _ : state)
        for (const auto& world : worlds) world->step_frame(kFrame);
    state.counters["allocs_per_frame"] =
        static_cast<double>(heap_allocations() - allocations) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_StressSceneCopies)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench
