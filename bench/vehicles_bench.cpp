// Cost of one fixed step with the physics yard of physics_bench.cpp (200 one-metre boxes dropped
// in a grid onto a floor carrying 50 listened trigger volumes) plus 20 driven vehicles circling
// round it: 8 cars, 8 vehicle-physics controllers and 4 motorbikes, all on their raycast wheels,
// over 600 steps. "step" is the mean time of a step over the whole run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/type_info.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/world.h"

namespace bench {

namespace {
constexpr double kStep = 0.02;
constexpr int kSteps = 600;
constexpr int kBoxes = 200;
constexpr int kVehicles = 20;
}  // namespace

// A zone that does something on every stay, as the game's parking zones do.
class VehicleBenchZone : public platform::Component {
    TOLVANEER_COMPONENT(VehicleBenchZone)
public:
    long stays = 0;
    void on_trigger_stay(platform::Collider&) override { ++stays; }
};

TOLVANEER_DESCRIBE(VehicleBenchZone, "VehicleBenchZone") {}

namespace {

using platform::Vec3;

platform::GameObject& body(platform::World& world, const Vec3& at, float yaw, const Vec3& size,
                           float mass) {
    platform::GameObject& o = world.create_object("vehicle");
    o.transform().set_position(at);
    o.transform().set_euler_angles(Vec3(0, yaw, 0));
    o.add_component<platform::BoxCollider>().size = size;
    o.add_component<platform::Rigidbody>().mass = mass;
    return o;
}

void build(platform::World& world) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(kBoxes))));
    const float extent = 2.0f * static_cast<float>(side) + 10;
    platform::GameObject& floor = world.create_object("floor");
    floor.transform().set_position(Vec3(0, -0.5f, 0));
    floor.add_component<platform::BoxCollider>().size = Vec3(extent + 200, 1, extent + 200);
    for (int i = 0; i < 50; ++i) {
        platform::GameObject& zone = world.create_object("zone");
        const float x = (static_cast<float>(i % 10) - 4.5f) * (extent / 10);
        const float z = (static_cast<float>(i / 10) - 2) * (extent / 5);
        zone.transform().set_position(Vec3(x, 1, z));
        auto& box = zone.add_component<platform::BoxCollider>();
        box.size = Vec3(4, 2, 4);
        box.isTrigger = true;
        zone.add_component<VehicleBenchZone>();
    }
    for (int i = 0; i < kBoxes; ++i) {
        platform::GameObject& crate = world.create_object("crate");
        const float x = (static_cast<float>(i % side) - static_cast<float>(side) / 2) * 2;
        const float z = (static_cast<float>(i / side) - static_cast<float>(side) / 2) * 2;
        crate.transform().set_position(Vec3(x, 4, z));
        crate.transform().set_euler_angles(
            Vec3(static_cast<float>(i % 7) * 5, static_cast<float>(i % 13) * 7, 0));
        crate.add_component<platform::BoxCollider>();
        crate.add_component<platform::Rigidbody>().mass = 20;
    }
    // The vehicles start on a ring outside the yard, heading round it, and keep turning.
    const float radius = extent / 2 + 25;
    for (int i = 0; i < kVehicles; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kVehicles;
        const Vec3 at(radius * std::sin(a), 0.8f, radius * std::cos(a));
        const float yaw = glm::degrees(a) + 90;
        if (i % 5 == 4) {
            auto& bike = body(world, at, yaw, Vec3(0.4f, 0.8f, 1.8f), 220)
                             .add_component<platform::BikeController>();
            bike.throttle = 0.6f;
            bike.steer = 0.2f;
        } else if (i % 2 == 0) {
            auto& car = body(world, at, yaw, Vec3(1.8f, 0.8f, 4.2f), 1200)
                            .add_component<platform::CarController>();
            car.move(0.2f, 0.7f, 0, 0);
        } else {
            auto& v = body(world, at, yaw, Vec3(1.8f, 0.8f, 4.2f), 1500)
                          .add_component<platform::VehicleController>();
            v.set_accelerate_input(0.7f);
            v.set_steer_input(0.2f);
        }
    }
}

void BM_VehiclesStep(benchmark::State& state) {
    for (auto _ : state) {
        platform::World world;
        world.system<platform::PhysicsWorld>();
        build(world);
        double total = 0;
        for (int i = 0; i < kSteps; ++i) {
            const auto begin = std::chrono::steady_clock::now();
            world.step_frame(kStep);
            total +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        state.SetIterationTime(total);
    }
    state.counters["step"] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VehiclesStep)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
