/*
 * Drives a single car through CarController and checks how it rests, accelerates, steers, brakes
 * and reverses. Inputs given through move() stay in force while the world runs, so each test sets
 * them once, runs some seconds and then reads speed or heading. The last test leaves move() alone
 * and feeds the car from named input axes.
 */
#include "platform/vehicles/car_controller.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "tests/platform/vehicles/vehicle_scene.h"

namespace {

using platform::CarController;
using platform::Vec3;
using vehicle_test::DrivingWorld;

struct CarScene : DrivingWorld {
    platform::GameObject& car_object =
        make_body("car", Vec3(0, 0.75f, 0), Vec3(1.8f, 0.8f, 4.2f), 1200);
    CarController& car = car_object.add_component<CarController>();
    // Members are initialised before this body runs, so the car and its controller already exist
    // when the world first steps.
    CarScene() { run(1); }  // settle on the springs
};

TEST(CarController, RestsOnItsSpringsWithTheBodyClearOfTheGround) {
    CarScene s;
    EXPECT_EQ(s.car.wheels().grounded_count(), 4);
    // 0.4 is half the body's height of 0.8.
    EXPECT_GT(s.car_object.transform().position().y - 0.4f, 0.05f);  // underside above the floor
    EXPECT_LT(s.car.speed(), 0.1f);
}

TEST(CarController, AcceleratingForThreeSecondsGainsSpeedThenSteeringTurnsIt) {
    CarScene s;
    s.car.move(0, 1, 0, 0);
    s.run(3);
    const float after_three = s.car.forward_speed();
    EXPECT_GT(after_three, 12);
    EXPECT_GT(s.car_object.transform().position().z, 15);
    EXPECT_NEAR(vehicle_test::heading(s.car_object), 0, 2);

    s.car.move(1, 1, 0, 0);
    s.run(2);
    EXPECT_GT(vehicle_test::heading(s.car_object), 20);  // turned right
    EXPECT_GT(s.car_object.transform().up().y, 0.9f);    // on its wheels

    s.car.move(-1, 1, 0, 0);
    // The car has already turned right, so only the change from here shows the left turn.
    const float before = vehicle_test::heading(s.car_object);
    s.run(1);
    EXPECT_LT(vehicle_test::heading(s.car_object), before);  // and back to the left
}

TEST(CarController, FootBrakeStopsItAndReverseBacksUp) {
    CarScene s;
    s.car.move(0, 1, 0, 0);
    s.run(3);
    s.car.move(0, 0, 1, 0);
    s.run(2);
    EXPECT_LT(s.car.speed(), 0.3f);
    // This call also releases the foot brake, whose argument returns to 0.
    s.car.move(0, -1, 0, 0);
    s.run(2);
    EXPECT_LT(s.car.forward_speed(), -3);
}

TEST(CarController, NamedAxesDriveThePlayersCar) {
    CarScene s;
    s.car.accelAxis = "Vertical";
    s.car.steerAxis = "Horizontal";
    s.world.system<platform::Input>().set_axis("Vertical", 1);
    s.run(2);
    EXPECT_GT(s.car.forward_speed(), 8);
    EXPECT_FLOAT_EQ(s.car.accel_input(), 1);
}

}  // namespace
