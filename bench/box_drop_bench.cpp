// The box drop, stepped exactly as other engines that run Bullet are measured on it, so the
// figures compare like for like: a floor; N one-metre boxes over a square grid of ceil(√N)²
// places 1.5 m apart, centres at y = 3 + 1.5·((ix + iz) mod 3), turned at random within ±0.6 rad
// about x and z and ±π about y; 50 two-metre trigger cubes standing on the floor (centres at
// y = 1) in a 10 × 5 grid across the boxes, each listened to; 600 physics steps of 1/60 s, contact
// messages included.
//
// Counters, in microseconds of this thread's CPU time per step (so that time the core spends on
// other processes of a busy machine is left out): "mean_us" over all 600 steps, "moving_us" over
// steps 1–200 (the fall and the landings), "rest_us" over the last 100 steps, when every box is
// asleep. "awake_at_rest" counts the boxes still awake at the start or the end of that phase (0
// means the rest figure is what it says); "allocs_per_rest_step" counts heap and Bullet allocations
// in it, "stays_per_rest_step" the trigger stays still delivered to boxes lying in the cubes.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/box_yard.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace bench {

namespace {

using platform::Vec3;

constexpr double kStep = 1.0 / 60.0;
constexpr int kSteps = 600;
constexpr int kMovingSteps = 200;
constexpr int kRestSteps = 100;
constexpr float kSpacing = 1.5f;

void build_box_drop(platform::World& world, int boxes, std::vector<platform::Rigidbody*>& bodies) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes))));
    const float extent = kSpacing * static_cast<float>(side);
    platform::GameObject& floor = world.create_object("floor");
    floor.transform().set_position(Vec3(0, -0.5f, 0));
    floor.add_component<platform::BoxCollider>().size = Vec3(extent + 20, 1, extent + 20);
    for (int i = 0; i < 50; ++i) {
        platform::GameObject& cube = world.create_object("trigger");
        const float x = (static_cast<float>(i % 10) - 4.5f) * (extent / 10);
        const float z = (static_cast<float>(i / 10) - 2) * (extent / 5);
        cube.transform().set_position(Vec3(x, 1, z));
        auto& box = cube.add_component<platform::BoxCollider>();
        box.size = Vec3(2);
        box.isTrigger = true;
        cube.add_component<BenchZone>();
    }
    std::mt19937 random(1);
    std::uniform_real_distribution<float> tilt(-0.6f, 0.6f);
    std::uniform_real_distribution<float> turn(-3.14159265f, 3.14159265f);
    for (int i = 0; i < boxes; ++i) {
        const int ix = i % side, iz = i / side;
        platform::GameObject& box = world.create_object("box");
        const float half = static_cast<float>(side - 1) / 2;
        box.transform().set_position(Vec3((static_cast<float>(ix) - half) * kSpacing,
                                          3 + kSpacing * static_cast<float>((ix + iz) % 3),
                                          (static_cast<float>(iz) - half) * kSpacing));
        const float ax = tilt(random), az = tilt(random), ay = turn(random);
        box.transform().set_rotation(glm::angleAxis(ay, Vec3(0, 1, 0)) *
                                     glm::angleAxis(ax, Vec3(1, 0, 0)) *
                                     glm::angleAxis(az, Vec3(0, 0, 1)));
        box.add_component<platform::BoxCollider>();
        bodies.push_back(&box.add_component<platform::Rigidbody>());
        box.add_component<BenchCrate>();
    }
}

// Seconds of CPU time this thread has used.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int awake(const std::vector<platform::Rigidbody*>& bodies) {
    int n = 0;
    for (const platform::Rigidbody* b : bodies) n += !b->is_sleeping();
    return n;
}

long stays(platform::World& world) {
    std::vector<BenchZone*> zones;
    world.find_objects_of_type(zones);
    long n = 0;
    for (const BenchZone* z : zones) n += z->stays;
    return n;
}

void BM_BoxDrop(benchmark::State& state) {
    const auto boxes = static_cast<int>(state.range(0));
    double all = 0, moving = 0, rest = 0;
    int awake_at_rest = 0;
    std::size_t rest_allocations = 0;
    long rest_stays = 0;
    for (auto _ : state) {
        platform::World world;
        auto& physics = world.system<platform::PhysicsWorld>();
        std::vector<platform::Rigidbody*> bodies;
        build_box_drop(world, boxes, bodies);
        double total = 0;
        for (int i = 0; i < kSteps; ++i) {
            if (i == kSteps - kRestSteps) {
                awake_at_rest += awake(bodies);
                rest_stays -= stays(world);
                rest_allocations -=
                    heap_allocations() + platform::PhysicsWorld::bullet_allocations();
            }
            const double begin = thread_seconds();
            physics.fixed_step(kStep);
            const double took = thread_seconds() - begin;
            total += took;
            if (i < kMovingSteps) moving += took;
            if (i >= kSteps - kRestSteps) rest += took;
        }
        rest_allocations += heap_allocations() + platform::PhysicsWorld::bullet_allocations();
        awake_at_rest += awake(bodies);
        rest_stays += stays(world);
        all += total;
        state.SetIterationTime(total);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["mean_us"] = all / runs / kSteps * 1e6;
    state.counters["moving_us"] = moving / runs / kMovingSteps * 1e6;
    state.counters["rest_us"] = rest / runs / kRestSteps * 1e6;
    state.counters["awake_at_rest"] = awake_at_rest / runs;
    state.counters["allocs_per_rest_step"] =
        static_cast<double>(rest_allocations) / runs / kRestSteps;
    state.counters["stays_per_rest_step"] = static_cast<double>(rest_stays) / runs / kRestSteps;
}
BENCHMARK(BM_BoxDrop)->Arg(200)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
