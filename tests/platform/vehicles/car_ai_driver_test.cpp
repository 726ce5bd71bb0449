#include "platform/vehicles/car_ai_driver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/vehicles/car_controller.h"
#include "tests/platform/vehicles/vehicle_scene.h"
#include "tests/support/named_case.h"

namespace {

using platform::CarAiDriver;
using platform::CarController;
using platform::Vec3;
using vehicle_test::DrivingWorld;

struct ChaseScene : DrivingWorld {
    platform::GameObject& enemy =
        make_body("enemy", Vec3(0, 0.75f, 0), Vec3(1.8f, 0.8f, 4.2f), 1200);
    CarController& car = enemy.add_component<CarController>();
    CarAiDriver& driver = enemy.add_component<CarAiDriver>();
    platform::GameObject& player = world.create_object("player");

    float distance() const {
        Vec3 d = player.transform().position() - enemy.transform().position();
        // Height is dropped because the two origins sit at different heights even when the car is
        // right at the player.
        d.y = 0;
        return glm::length(d);
    }
};

struct Start : testing_support::NamedCase {
    Vec3 target;
};

class CarAiDriverCloses : public testing::TestWithParam<Start> {};

TEST_P(CarAiDriverCloses, InOnItsTarget) {
    ChaseScene s;
    s.player.transform().set_position(GetParam().target);
    s.driver.target = &s.player;
    const float start = s.distance();
    float nearest = start;
    for (int i = 0; i < 15 * 50; ++i) {
        s.world.step(1, vehicle_test::kStepFrame);
        // The closest approach counts, not the final distance, since the car may run past its
        // target within the 15 seconds.
        nearest = std::min(nearest, s.distance());
    }
    EXPECT_LT(nearest, 4);
}

INSTANTIATE_TEST_SUITE_P(Targets, CarAiDriverCloses,
                         testing::Values(Start{"Ahead", Vec3(5, 0, 80)},
                                         Start{"ToTheSide", Vec3(60, 0, 10)},
                                         Start{"Behind", Vec3(-20, 0, -50)}),
                         testing_support::case_name);

TEST(CarAiDriver, ChasesAMovingTargetAndStopsWhenDisabled) {
    ChaseScene s;
    s.player.transform().set_position(Vec3(0, 0, 40));
    s.driver.target = &s.player;
    float nearest = s.distance();
    // Over these 600 steps the player covers 96 m sideways, 0.16 m at a time, so heading for its
    // first position is not enough.
    for (int i = 0; i < 12 * 50; ++i) {
        // The player drives off to the side at 8 m/s.
        s.player.transform().translate(Vec3(8 * 0.02f, 0, 0));
        s.world.step(1, vehicle_test::kStepFrame);
        nearest = std::min(nearest, s.distance());
    }
    EXPECT_LT(nearest, 4);

    // Speed has to be gone within three seconds, so the throttle last given in the chase must not
    // stay applied.
    s.driver.set_enabled(false);
    s.run(3);
    EXPECT_LT(s.car.speed(), 0.5f);
}

TEST(CarAiDriver, WithoutATargetItWaits) {
    ChaseScene s;
    s.run(3);
    EXPECT_LT(s.car.speed(), 0.1f);
}

}  // namespace
