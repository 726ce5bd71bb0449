// The wheel models of a car, a bike and a vehicle-physics body follow their ray-cast wheels: they
// hang on the suspension, the front ones turn with the steering and all roll with the speed.
#include "platform/vehicles/wheel_visual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "tests/platform/vehicles/vehicle_scene.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// The wheel's yaw relative to the body, in degrees, positive to the right.
float yaw_on_body(const GameObject& wheel, const GameObject& body) {
    const Vec3 axle =
        glm::inverse(body.transform().rotation()) * (wheel.transform().rotation() * Vec3(1, 0, 0));
    return -glm::degrees(std::atan2(axle.z, axle.x));
}

// How far a wheel has rolled about its axle, in degrees [0, 360).
float roll(const GameObject& wheel, const GameObject& body) {
    const platform::Quat local =
        glm::inverse(body.transform().rotation()) * wheel.transform().rotation();
    const Vec3 up = local * Vec3(0, 1, 0);
    return std::fmod(glm::degrees(std::atan2(up.z, up.y)) + 360.0f, 360.0f);
}

struct WheeledScene : vehicle_test::DrivingWorld {
    GameObject& body;
    std::vector<GameObject*> wheels;

    WheeledScene(const Vec3& size, float mass, int wheel_count)
        : body(make_body("vehicle", Vec3(0, 0.8f, 0), size, mass)) {
        for (int i = 0; i < wheel_count; ++i) {
            GameObject& w = world.create_object("wheel");
            w.transform().set_parent(&body.transform());
            w.add_component<platform::WheelVisual>().wheel = i;
            wheels.push_back(&w);
        }
    }
};

template <class Drive>
void expect_wheels_follow(WheeledScene& s, const std::vector<Vec3>& mounts, float travel,
                          Drive drive) {
    s.run(1);  // settle on the springs
    for (std::size_t i = 0; i < s.wheels.size(); ++i) {
        const Vec3 local =
            s.body.transform().inverse_transform_point(s.wheels[i]->transform().position());
        EXPECT_NEAR(local.x, mounts[i].x, 1e-3f) << "wheel " << i;
        EXPECT_NEAR(local.z, mounts[i].z, 1e-3f) << "wheel " << i;
        // Below its mount, within the suspension's travel, and pushed up from full droop.
        EXPECT_LT(local.y, mounts[i].y) << "wheel " << i;
        EXPECT_GT(local.y, mounts[i].y - travel + 0.01f) << "wheel " << i;
    }
    const float rolled_before = roll(*s.wheels[0], s.body);
    drive(1.0f, 0.0f);
    s.world.step(7, vehicle_test::kStepFrame);  // a few steps: less than one turn of the wheel
    EXPECT_GT(std::fmod(roll(*s.wheels[0], s.body) - rolled_before + 360.0f, 360.0f), 1.0f)
        << "not rolling forward";
    drive(1.0f, 1.0f);
    s.run(0.2);
    for (std::size_t i = 0; i < s.wheels.size(); ++i) {
        const float yaw = yaw_on_body(*s.wheels[i], s.body);
        if (mounts[i].z > 0)
            EXPECT_GT(yaw, 2) << "front wheel " << i << " does not turn right";
        else
            EXPECT_NEAR(yaw, 0, 0.5f) << "rear wheel " << i << " turns";
    }
}

TEST(WheelVisual, CarWheelsHangOnTheSuspensionSteerAndRoll) {
    WheeledScene s(Vec3(1.8f, 0.8f, 4.2f), 1200, 4);
    auto& car = s.body.add_component<platform::CarController>();
    expect_wheels_follow(s, car.wheelPositions, car.suspensionDistance,
                         [&](float accel, float steer) { car.move(steer, accel, 0, 0); });
}

TEST(WheelVisual, BikeWheelsFollowTheBike) {
    WheeledScene s(Vec3(0.4f, 0.8f, 1.8f), 220, 2);
    auto& bike = s.body.add_component<platform::BikeController>();
    const std::vector<Vec3> mounts{{0, bike.wheelHeight, bike.wheelBase / 2},
                                   {0, bike.wheelHeight, -bike.wheelBase / 2}};
    expect_wheels_follow(s, mounts, bike.suspensionDistance, [&](float accel, float steer) {
        bike.throttle = accel;
        bike.steer = steer;
    });
}

TEST(WheelVisual, VehicleControllerWheelsFollowItsGear) {
    WheeledScene s(Vec3(1.8f, 0.8f, 4.2f), 1200, 4);
    auto& vehicle = s.body.add_component<platform::VehicleController>();
    expect_wheels_follow(s, vehicle.wheelPositions, vehicle.suspensionDistance,
                         [&](float accel, float steer) {
                             vehicle.set_accelerate_input(accel);
                             vehicle.set_steer_input(steer);
                         });
}

TEST(WheelVisual, WithoutAControllerAboveItTheWheelStaysPut) {
    vehicle_test::DrivingWorld s;
    GameObject& w = s.world.create_object("loose wheel");
    w.transform().set_position(Vec3(3, 1, 2));
    w.add_component<platform::WheelVisual>().wheel = 5;
    s.run(0.5);
    EXPECT_EQ(w.transform().position(), Vec3(3, 1, 2));
}

}  // namespace
