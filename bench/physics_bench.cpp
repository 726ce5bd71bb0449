// Cost of one fixed step of the physics bridge, contact messages included: one-metre boxes
// dropped in a grid onto a floor that carries 50 trigger volumes, each listened to, over 600
// steps (12 s: the fall, the landing and the rest). "step" is the mean time of a step over the
// whole run, "worst_step_us" the slowest single step after the first, which builds every body.
// "bullet_allocs_per_step" counts Bullet's own allocations over the second half of the run, when
// everything has landed, and must read 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace bench {

namespace {

constexpr double kStep = 0.02;  // one fixed step per frame
constexpr int kSteps = 600;

}  // namespace

// Listens to a trigger volume the way the game's zones do: something on every stay.
class BenchZone : public platform::Component {
    TOLVANEER_COMPONENT(BenchZone)
public:
    long enters = 0;
    long stays = 0;
    long exits = 0;

    void on_trigger_enter(platform::Collider&) override { ++enters; }
    void on_trigger_stay(platform::Collider&) override { ++stays; }
    void on_trigger_exit(platform::Collider&) override { ++exits; }
};

TOLVANEER_DESCRIBE(BenchZone, "BenchZone") {}

// Counts the landings, as a vehicle's contact rules would look at each.
class BenchCrate : public platform::Component {
    TOLVANEER_COMPONENT(BenchCrate)
public:
    long hits = 0;
    void on_collision_enter(const platform::Collision& c) override {
        hits += c.relative_velocity.y > 0;
    }
};

TOLVANEER_DESCRIBE(BenchCrate, "BenchCrate") {}

namespace {

using platform::Vec3;

void build_yard(platform::World& world, int boxes) {
    // The boxes stand 2 m apart in a square grid, 4 m up, a little turned so they tumble.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes))));
    const float extent = 2.0f * static_cast<float>(side) + 10;
    platform::GameObject& floor = world.create_object("floor");
    floor.transform().set_position(Vec3(0, -0.5f, 0));
    floor.add_component<platform::BoxCollider>().size = Vec3(extent, 1, extent);
    // 50 zones of 4 x 2 x 4 m, in a 10 x 5 grid across the yard.
    for (int i = 0; i < 50; ++i) {
        platform::GameObject& zone = world.create_object("zone");
        const float x = (static_cast<float>(i % 10) - 4.5f) * (extent / 10);
        const float z = (static_cast<float>(i / 10) - 2) * (extent / 5);
        zone.transform().set_position(Vec3(x, 1, z));
        auto& box = zone.add_component<platform::BoxCollider>();
        box.size = Vec3(4, 2, 4);
        box.isTrigger = true;
        zone.add_component<BenchZone>();
    }
    for (int i = 0; i < boxes; ++i) {
        platform::GameObject& crate = world.create_object("crate");
        const float x = (static_cast<float>(i % side) - static_cast<float>(side) / 2) * 2;
        const float z = (static_cast<float>(i / side) - static_cast<float>(side) / 2) * 2;
        crate.transform().set_position(Vec3(x, 4, z));
        crate.transform().set_euler_angles(
            Vec3(static_cast<float>(i % 7) * 5, static_cast<float>(i % 13) * 7, 0));
        crate.add_component<platform::BoxCollider>();
        crate.add_component<platform::Rigidbody>().mass = 20;
        crate.add_component<BenchCrate>();
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    const auto boxes = static_cast<int>(state.range(0));
    std::size_t late_allocations = 0;
    long stays = 0;
    double worst = 0;
    for (auto _ : state) {
        platform::World world;
        world.system<platform::PhysicsWorld>();
        build_yard(world, boxes);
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
