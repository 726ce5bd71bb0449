/*
 * Checks that an image's fill follows the throttle of a vehicle in flight mode. The gauge shares
 * an object with the image and points at the controller, and the fill is read after stepping:
 * closed, half open, then cut to idle.
 */
#include "vehicles/throttle_gauge.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/vehicles/vehicle_controller.h"
#include "tests/support/test_world.h"

namespace {

TEST(ThrottleGauge, FillsAsFarAsThePlanesThrottleIsOpen) {
    testing_support::TestWorld world;
    platform::GameObject& plane = world.create_object("Plane");
    plane.add_component<platform::Rigidbody>().useGravity = false;
    auto& controller = plane.add_component<platform::VehicleController>();
    controller.mode = platform::VehicleMode::Flight;
    controller.landingGearDown = false;
    platform::GameObject& lever = world.create_object("Throttle");
    auto& image = lever.add_component<platform::Image>();
    // Starts full, so the 0 read after the first step must come from the gauge.
    image.set_fill_amount(1);
    auto& gauge = lever.add_component<game::ThrottleGauge>();
    gauge.vehicle = controller;
    world.step();
    EXPECT_EQ(image.fill_amount(), 0) << "closed";

    controller.set_accelerate_input(1);  // opens at half a lever per second
    // One second at half a lever per second gives 0.5; the tolerance covers a few frames.
    world.step_seconds(1);
    controller.set_accelerate_input(0);
    world.step();
    EXPECT_NEAR(image.fill_amount(), 0.5f, 0.03f);
    controller.set_ebrake_input(1);  // the idle cut
    world.step_seconds(0.1);
    EXPECT_EQ(image.fill_amount(), 0);
}

}  // namespace
