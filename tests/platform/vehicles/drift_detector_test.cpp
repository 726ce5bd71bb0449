// The drift signal: how far the travel is off the heading, and events only for a slide held long
// enough, every physics step until it ends.
#include "platform/vehicles/drift_detector.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/test_world.h"

namespace platform {
namespace {

TEST(DriftDetector, SlipIsTheSidewaysAngleOfTheTravelOnTheGround) {
    const Vec3 north(0, 0, 1);
    struct Case {
        Vec3 velocity;
        float degrees;
    } cases[] = {
        {{0, 0, 10}, 0},    // straight on
        {{10, 0, 10}, 45},  // half sideways
        {{10, 0, 0}, 90},   // all sideways
        {{0, 0, -10}, 0},   // reversing straight is no slide
        {{0, 30, 10}, 0},   // falling or jumping counts for nothing
        {{3, 0, 3}, 0},     // slower than the least speed
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DriftDetector::slip_degrees(north, c.velocity, 5), c.degrees, 0.01f)
            << c.velocity.x << " " << c.velocity.y << " " << c.velocity.z;
}

TEST(DriftDetector, FiresEveryStepOfASlideHeldLongEnoughAndStopsWithIt) {
    testing_support::TestWorld world;
    GameObject& car = world.create_object("Car");
    auto& body = car.add_component<Rigidbody>();
    body.useGravity = false;
    auto& detector = car.add_component<DriftDetector>();
    int drifts = 0;
    detector.onDrift.add_listener([&] { ++drifts; });

    body.set_velocity({8, 0, 8});  // 45 degrees off
    world.step_seconds(0.15);
    EXPECT_EQ(drifts, 0) << "not long enough yet";
    world.step_seconds(0.5);
    EXPECT_GE(drifts, 20);  // 50 steps a second once it counts
    EXPECT_LE(drifts, 26);

    body.set_velocity({0, 0, 10});
    const int at_end = drifts;
    world.step_seconds(0.5);
    EXPECT_EQ(drifts, at_end);
    body.set_velocity({8, 0, 8});  // a new slide waits its own hold again
    world.step_seconds(0.15);
    EXPECT_EQ(drifts, at_end);
}

}  // namespace
}  // namespace platform
