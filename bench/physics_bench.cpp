// Cost of one fixed step of the physics bridge, contact messages included: one-metre boxes
// dropped in a grid onto a floor that carries 50 trigger volumes, each listened to, over 600
// steps (12 s: the fall, the landing and the rest). "step" is the mean time of a step over the
// whole run, "worst_step_us" the slowest single step after the first, which builds every body.
// "bullet_allocs_per_step" counts Bullet's own allocations over the second half of the run, when
// everything has landed, and must read 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/box_yard.h"
#include "platform/physics/physics_world.h"
#include "platform/world.h"

namespace bench {

namespace {

constexpr double kStep = 0.02;  // one fixed step per frame
constexpr int kSteps = 600;

void BM_PhysicsStep(benchmark::State& state) {
    const auto boxes = static_cast<int>(state.range(0));
    std::size_t late_allocations = 0;
    long stays = 0;
    double worst = 0;
    for (auto _ : state) {
        platform::World world;
        world.system<platform::PhysicsWorld>();
        build_box_yard(world, boxes, 0);
        double total = 0;
        for (int i = 0; i < kSteps; ++i) {
            if (i == kSteps / 2) late_allocations -= platform::PhysicsWorld::bullet_allocations();
            const auto begin = std::chrono::steady_clock::now();
            world.step_frame(kStep);
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            total += took;
            if (i > 0) worst = std::max(worst, took);  // the first step builds every body
        }
        late_allocations += platform::PhysicsWorld::bullet_allocations();
        state.SetIterationTime(total);
        std::vector<BenchZone*> zones;
        world.find_objects_of_type(zones);
        for (BenchZone* z : zones) stays += z->stays;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["step"] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["worst_step_us"] = worst * 1e6;
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(late_allocations) / runs / (kSteps / 2);
    state.counters["stays_per_step"] = static_cast<double>(stays) / runs / kSteps;
}
BENCHMARK(BM_PhysicsStep)->Arg(200)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
