#include "platform/vehicles/vehicle_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "platform/physics/physics_world.h"
#include "tests/platform/vehicles/vehicle_scene.h"
#include "tests/support/named_case.h"

namespace {

using platform::Vec3;
using platform::VehicleController;
using platform::VehicleMode;
using vehicle_test::DrivingWorld;

// The box is 0.8 m high and centred at 0.75 m, so its underside starts 0.35 m above the floor. The
// run in the constructor lets it settle on its suspension before a test reads anything.
struct GroundScene : DrivingWorld {
    platform::GameObject& object =
        make_body("truck", Vec3(0, 0.75f, 0), Vec3(1.8f, 0.8f, 4.2f), 1500);
    VehicleController& vehicle = object.add_component<VehicleController>();
    GroundScene() { run(1); }
};

TEST(VehicleControllerGround, AcceleratesThroughTheGearsAndSteers) {
    GroundScene s;
    s.vehicle.set_accelerate_input(1);
    s.run(4);
    EXPECT_GT(s.vehicle.forward_speed(), 15);
    EXPECT_GT(s.vehicle.current_gear(), 1);
    s.vehicle.set_steer_input(-1);
    s.run(2);
    // Heading wraps at 180 degrees, so this check relies on the turn staying short of a half
    // circle: 200 degrees to the left would read as +160.
    EXPECT_LT(vehicle_test::heading(s.object), -30);  // turned left
    EXPECT_GT(s.object.transform().up().y, 0.9f);
}

TEST(VehicleControllerGround, TheForwardStickDrivesAndTheBackwardStickBrakesThenReverses) {
    GroundScene s;
    s.vehicle.set_pitch_input(1);
    s.run(2);
    EXPECT_GT(s.vehicle.forward_speed(), 8);
    s.vehicle.set_pitch_input(-1);
    // Long enough to brake from more than 8 m/s to a stop and then pull away backwards, which is
    // gear -1.
    s.run(4);
    EXPECT_EQ(s.vehicle.current_gear(), -1);
    EXPECT_LT(s.vehicle.forward_speed(), -2);
}

TEST(VehicleControllerGround, BoostPullsHarder) {
    // Two separate worlds, so both trucks start from the same state and differ only in the boost.
    GroundScene plain, boosted;
    plain.vehicle.set_accelerate_input(1);
    boosted.vehicle.set_accelerate_input(1);
    boosted.vehicle.set_boost_button(true);
    plain.run(3);
    boosted.run(3);
    EXPECT_GT(boosted.vehicle.forward_speed(), plain.vehicle.forward_speed() + 2);
}

TEST(VehicleControllerGround, ManualGearboxShiftsOnPressesAndRepeatsWhileHeld) {
    GroundScene s;
    s.vehicle.automaticGearbox = false;
    // From first gear two presses give third. No step is run in between, so a press must shift at
    // once.
    s.vehicle.press_upshift();
    s.vehicle.press_upshift();
    EXPECT_EQ(s.vehicle.current_gear(), 3);
    s.vehicle.press_downshift();
    EXPECT_EQ(s.vehicle.current_gear(), 2);
    // More presses than there are gears: the extra ones must leave it in top gear.
    for (int i = 0; i < 10; ++i) s.vehicle.press_upshift();
    EXPECT_EQ(s.vehicle.current_gear(), s.vehicle.gearCount);

    s.vehicle.set_downshift_hold(1);
    // The repeats fall at 0.5 s and 1.0 s, and the extra 0.05 s keeps the second clear of the end
    // of the run. The hold itself must not shift on the first step, or the count would be three.
    s.run(1.05);  // two repeats at 0.5 s
    EXPECT_EQ(s.vehicle.current_gear(), s.vehicle.gearCount - 2);
    s.vehicle.set_downshift_hold(0);
    s.run(1);
    EXPECT_EQ(s.vehicle.current_gear(), s.vehicle.gearCount - 2);
}

// A light plane on a long runway, flown by a small autopilot standing in for the player.
struct FlightScene : DrivingWorld {
    platform::GameObject& plane = make_body("plane", Vec3(0, 1.2f, 0), Vec3(1.2f, 1, 6), 900);
    VehicleController& vehicle = plane.add_component<VehicleController>();
    platform::Rigidbody& body = *plane.get_component<platform::Rigidbody>();
    platform::GameObject& runway = world.create_object("runway");
    FlightScene() {
        // Long enough for the whole flight, take-off to roll-out.
        runway.set_tag("Runway");
        // Runs from z -1000 to 7000 with its top at y 0, level with the floor, which ends at z
        // 1000. Rolling from one to the other therefore meets no step.
        runway.transform().set_position(Vec3(0, -0.5f, 3000));
        runway.add_component<platform::BoxCollider>().size = Vec3(2000, 1, 8000);
        // Mode, wheels and suspension are set before the first step, so the plane settles on this
        // nose wheel and two main wheels and not on the defaults.
        vehicle.mode = VehicleMode::Flight;
        vehicle.wheelPositions = {{0, -0.5f, 2.2f}, {-1.4f, -0.5f, -0.6f}, {1.4f, -0.5f, -0.6f}};
        vehicle.suspensionDistance = 0.5f;
        run(1);
    }
    float altitude() const { return plane.transform().position().y; }
    float pitch_degrees() const {
        const Vec3 f = plane.transform().forward();
        return glm::degrees(std::asin(f.y));
    }
    // Holds a nose attitude with the pitch input.
    void hold_pitch(float degrees) {
        // The input is proportional to the error and saturates at about 6.7 degrees: wanting 10
        // with the nose at 4 gives 6 * 0.15 = 0.9.
        vehicle.set_pitch_input(std::clamp((degrees - pitch_degrees()) * 0.15f, -1.0f, 1.0f));
    }
    void fly(double seconds, float pitch) {
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
            hold_pitch(pitch);
            world.step(1, vehicle_test::kStepFrame);
        }
    }
};

TEST(VehicleControllerFlight, TakesOffClimbsWithPitchAndLandsSlowly) {
    FlightScene s;
    EXPECT_EQ(s.vehicle.wheels().grounded_count(), 3);

    // Take-off run at full throttle, then rotate and climb.
    s.vehicle.set_accelerate_input(1);
    s.fly(4, 0);
    EXPECT_EQ(s.vehicle.throttle(), 1);
    EXPECT_GT(s.vehicle.forward_speed(), 8);
    s.fly(4, 10);
    EXPECT_FALSE(s.vehicle.grounded());
    s.vehicle.set_landing_gear(false);
    const float climb_start = s.altitude();
    s.fly(8, 12);
    EXPECT_GT(s.altitude(), climb_start + 20);
    s.fly(4, 0);
    EXPECT_GT(s.vehicle.forward_speed(), 22);  // flying clean, gear up

    // Approach: gear and flaps down, throttle back, air brakes, a shallow descent.
    s.vehicle.set_landing_gear(true);
    s.vehicle.set_accelerate_input(0);
    std::optional<float> touch_down;
    // Gives up after 60 s of simulated time, which leaves touch_down empty for the assertion below
    // to report.
    for (int i = 0; i < 60 * 50 && !touch_down; ++i) {
        // Speed with the air brakes and throttle; a steady sink rate with the nose, gentler for
        // the last few metres.
        const bool flare = s.altitude() < 8;
        const float speed = s.vehicle.forward_speed();
        const float target = flare ? 9 : 13;
        // Brakes and throttle leave a gap of 0.5 either side of the target, so between 12.5 and
        // 13.5 on the approach neither is applied and they do not fight each other.
        s.vehicle.set_brake_input(speed > target + 0.5f ? 1.0f : 0.0f);
        s.vehicle.set_accelerate_input(speed < target - 0.5f ? 1.0f : 0.0f);
        const float sink = flare ? -0.7f : -3.0f;
        // The angle whose sine is sink over speed: 3 m/s down at 13 m/s is about -13 degrees. The
        // floor on the speed and the clamp keep asin within its domain when the plane is slow.
        const float path =
            glm::degrees(std::asin(std::clamp(sink / std::max(speed, 1.0f), -1.0f, 1.0f)));
        // Adds 3 degrees for each m/s of error in the sink rate: falling at 4 when 3 is wanted
        // raises the nose by 3 degrees.
        s.hold_pitch(std::clamp(path + (sink - s.body.velocity().y) * 3, -20.0f, 10.0f));
        // Taken before the step, because the step that makes contact may already have changed the
        // speed.
        const float speed_before = s.vehicle.speed();
        s.world.step(1, vehicle_test::kStepFrame);
        if (s.vehicle.grounded()) touch_down = speed_before;
    }
    ASSERT_TRUE(touch_down.has_value());
    EXPECT_LE(*touch_down, 10.0f);
    const auto under = s.world.system<platform::PhysicsWorld>().raycast(
        s.plane.transform().position(), Vec3(0, -1, 0));
    ASSERT_TRUE(under.has_value());
    EXPECT_EQ(under->collider->game_object().tag(), "Runway");

    // Throttle closed, roll out on the wheel brakes.
    s.vehicle.set_pitch_input(0);
    s.vehicle.set_accelerate_input(0);
    s.vehicle.set_brake_input(1);
    s.vehicle.set_ebrake_input(1);
    s.run(6);
    EXPECT_LT(s.vehicle.speed(), 1);
    EXPECT_EQ(s.vehicle.throttle(), 0);
    EXPECT_GT(s.plane.transform().up().y, 0.95f);
}

TEST(VehicleControllerFlight, WithoutThrottleItStaysOnTheGround) {
    FlightScene s;
    s.vehicle.set_pitch_input(1);
    s.run(3);
    EXPECT_EQ(s.vehicle.wheels().grounded_count(), 3);
    EXPECT_LT(s.vehicle.speed(), 0.2f);
}

struct Taxi : testing_support::NamedCase {
    double throttle_seconds;  // of a full accelerate before letting go
};

class PlaneLeftAlone : public testing::TestWithParam<Taxi> {};

TEST_P(PlaneLeftAlone, KeepsItsHeadingOnTheRunwayForThirtySeconds) {
    FlightScene s;
    if (GetParam().throttle_seconds > 0) {
        s.vehicle.set_accelerate_input(1);
        s.run(GetParam().throttle_seconds);
        s.vehicle.set_accelerate_input(0);
    }
    const float start = vehicle_test::heading(s.plane);
    float worst = 0;
    for (int i = 0; i < 30 * 50; ++i) {
        s.world.step(1, vehicle_test::kStepFrame);
        // The remainder brings the difference into -180 to 180, so 359 degrees counts as 1.
        // Keeping the worst value means that a swerve that later corrects itself still fails.
        worst = std::max(worst,
                         std::fabs(std::remainder(vehicle_test::heading(s.plane) - start, 360.0f)));
        ASSERT_TRUE(s.vehicle.grounded()) << "at " << i / 50.0 << " s";
    }
    EXPECT_LT(worst, 2);
}

INSTANTIATE_TEST_SUITE_P(Runway, PlaneLeftAlone,
                         testing::Values(Taxi{"AtIdle", 0}, Taxi{"AfterATapOfThrottle", 0.2}),
                         testing_support::case_name);

struct Stopping : testing_support::NamedCase {
    std::function<void(VehicleController&)> press;
};

class PlaneOnItsWheels : public testing::TestWithParam<Stopping> {};

TEST_P(PlaneOnItsWheels, StopsOnTheRunwayWithTheThrottleClosedAndTheWheelBrakes) {
    FlightScene s;
    // Rolling fast, short of flying speed.
    s.vehicle.set_accelerate_input(1);
    s.run(1);
    s.vehicle.set_accelerate_input(0);
    s.run(1);
    // These guard the starting point. Letting go of the accelerator leaves the throttle open, and
    // if the plane were slow or the throttle already shut, the checks after the press would prove
    // nothing.
    ASSERT_GT(s.vehicle.speed(), 4);
    ASSERT_LT(s.vehicle.speed(), s.vehicle.flapsFlyingSpeed);
    ASSERT_GT(s.vehicle.throttle(), 0.4f);
    GetParam().press(s.vehicle);
    s.run(5);
    EXPECT_LT(s.vehicle.speed(), 1);
    EXPECT_EQ(s.vehicle.throttle(), 0);
    EXPECT_EQ(s.vehicle.wheels().grounded_count(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Runway, PlaneOnItsWheels,
    testing::Values(Stopping{"Brake", [](VehicleController& v) { v.set_brake_input(1); }},
                    Stopping{"ThrottlePulledBack",
                             [](VehicleController& v) { v.set_accelerate_input(-1); }},
                    Stopping{"IdleCut", [](VehicleController& v) { v.set_ebrake_input(1); }}),
    testing_support::case_name);

TEST(VehicleControllerFlight, SteeringBanksIntoATurnAndTheWingsLevelWhenLetGo) {
    FlightScene s;
    s.vehicle.set_accelerate_input(1);
    s.fly(4, 0);
    s.fly(4, 10);
    s.fly(6, 5);
    ASSERT_FALSE(s.vehicle.grounded());
    // Euler z is read as 0 to 360 and a bank to the right is negative, so 350 becomes -10 and is
    // returned as 10.
    const auto bank_right = [&] {
        const float z = s.plane.transform().euler_angles().z;
        return -(z > 180 ? z - 360 : z);
    };
    const float heading = vehicle_test::heading(s.plane);
    s.vehicle.set_steer_input(1);
    s.fly(4, 5);
    EXPECT_NEAR(bank_right(), s.vehicle.maxBankAngle, 5);
    EXPECT_GT(std::remainder(vehicle_test::heading(s.plane) - heading, 360.0f), 20);
    s.vehicle.set_steer_input(0);
    s.fly(4, 5);
    EXPECT_NEAR(bank_right(), 0, 3);
}

}  // namespace
