#include "platform/vehicles/bike_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/vehicles/rider_animation.h"
#include "tests/platform/vehicles/vehicle_scene.h"

namespace {

using platform::BikeController;
using platform::Vec3;
using vehicle_test::DrivingWorld;

struct BikeScene : DrivingWorld {
    platform::GameObject& object = make_body("bike", Vec3(0, 0.7f, 0), Vec3(0.4f, 0.8f, 1.8f), 220);
    BikeController& bike = object.add_component<BikeController>();
    float worst_up = 1;  // the lowest the bike's up axis pointed while riding
    BikeScene() { ride(1); }
    void ride(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
            world.step(1, vehicle_test::kStepFrame);
            worst_up = std::min(worst_up, object.transform().up().y);
        }
    }
};

TEST(BikeController, StandsUprightAtRestAndWhileRidingStraight) {
    BikeScene s;
    EXPECT_NEAR(s.bike.lean_degrees(), 0, 1);
    s.bike.throttle = 1;
    s.ride(5);
    EXPECT_GT(s.bike.forward_speed(), 15);
    EXPECT_NEAR(s.bike.lean_degrees(), 0, 2);
    EXPECT_GT(s.worst_up, 0.97f);
}

TEST(BikeController, LeansIntoATurnWithoutFallingAndRightsItselfAfter) {
    BikeScene s;
    s.bike.throttle = 0.7f;
    s.ride(3);
    s.bike.steer = 1;
    s.ride(3);
    EXPECT_GT(vehicle_test::heading(s.object), 45);
    EXPECT_GT(s.bike.lean_degrees(), 5);  // into the right turn
    EXPECT_LE(s.bike.lean_degrees(), s.bike.maxLeanAngle + 3);
    s.bike.steer = 0;
    s.ride(2);
    EXPECT_NEAR(s.bike.lean_degrees(), 0, 3);
    EXPECT_GT(s.worst_up, std::cos(glm::radians(s.bike.maxLeanAngle + 5)));
}

TEST(BikeController, BrakeStopsAndReverseBacksUp) {
    BikeScene s;
    s.bike.throttle = 1;
    s.ride(2);
    s.bike.throttle = 0;
    s.bike.brake = true;
    s.ride(3);
    EXPECT_LT(std::fabs(s.bike.forward_speed()), 0.3f);
    s.bike.brake = false;
    s.bike.reverse = 1;
    s.ride(2);
    EXPECT_LT(s.bike.forward_speed(), -1.5f);
    EXPECT_GT(s.worst_up, 0.97f);
}

TEST(BikeController, ShiftGivesExtraPower) {
    BikeScene plain, shifted;
    plain.bike.throttle = shifted.bike.throttle = 1;
    shifted.bike.shift = true;
    plain.ride(3);
    shifted.ride(3);
    EXPECT_GT(shifted.bike.forward_speed(), plain.bike.forward_speed() + 1);
}

// The keys and the on-screen pedals and steering buttons work the input axes; a bike that names
// them rides on them as on its own inputs, and the two together stay within range.
TEST(BikeController, RidesOnTheNamedAxesAddedToItsOwnInputs) {
    BikeScene s;
    s.bike.steerAxis = "Horizontal";
    s.bike.accelAxis = "Vertical";
    auto& input = s.world.system<platform::Input>();
    input.set_axis("Vertical", 1);
    s.ride(3);
    EXPECT_GT(s.bike.forward_speed(), 10);
    EXPECT_FLOAT_EQ(s.bike.throttle_input(), 1);

    input.set_axis("Horizontal", -1);
    s.bike.steer = -1;  // an on-screen bike control held on top of the key
    s.ride(2);
    EXPECT_FLOAT_EQ(s.bike.steer_input(), -1);
    EXPECT_LT(vehicle_test::heading(s.object), -20);  // turned left
    EXPECT_LT(s.bike.lean_degrees(), -5);             // leaning into it

    input.set_axis("Horizontal", 0);
    s.bike.steer = 0;
    input.set_axis("Vertical", -1);  // brakes, then backs up from a standstill
    s.ride(5);
    EXPECT_FLOAT_EQ(s.bike.throttle_input(), 0);
    EXPECT_LT(s.bike.forward_speed(), -1);
    EXPECT_GT(s.worst_up, std::cos(glm::radians(s.bike.maxLeanAngle + 5)));
}

// The rider leans with what the bike rides on, so a held key leans them as an on-screen button
// does.
TEST(BikeController, TheRiderLeansAndCrouchesWithTheAxesToo) {
    BikeScene s;
    s.bike.steerAxis = "Horizontal";
    s.bike.accelAxis = "Vertical";
    platform::GameObject& rider = s.world.create_object("rider");
    rider.transform().set_parent(&s.object.transform());
    rider.add_component<platform::RiderAnimation>();
    auto& input = s.world.system<platform::Input>();
    input.set_axis("Vertical", 1);
    input.set_axis("Horizontal", 1);
    s.ride(1);
    const Vec3 pose = rider.transform().local_euler_angles();
    EXPECT_GT(pose.x, 5) << "crouched forward under the throttle";
    EXPECT_LT(std::remainder(pose.z, 360.0f), -5) << "leaning right";
}

TEST(BikeController, IgnoresTheAxesItDoesNotName) {
    BikeScene s;
    s.world.system<platform::Input>().set_axis("Vertical", 1);
    s.ride(2);
    EXPECT_NEAR(s.bike.forward_speed(), 0, 0.2f);
    EXPECT_FLOAT_EQ(s.bike.throttle_input(), 0);
}

}  // namespace
