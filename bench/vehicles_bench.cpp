// Cost of one fixed step with the physics benchmarks' yard (200 one-metre boxes dropped
// in a grid onto a floor carrying 50 listened trigger volumes) plus 20 driven vehicles circling
// round it: 8 cars, 8 vehicle-physics controllers and 4 motorbikes, all on their raycast wheels,
// over 600 steps. "step" is the mean time of a step over the whole run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/box_yard.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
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
    const float extent = build_box_yard(world, kBoxes, 100);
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
