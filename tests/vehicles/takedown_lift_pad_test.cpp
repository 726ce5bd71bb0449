// The lift pad in front of the first chaser's start in level 4, as authored: the chaser that
// drives onto it is put 5 m up at once, where it stood on the ground, and drops back to carry on
// its chase; the player's car drives across the pad and stays on the ground.
#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_system.h"
#include "tests/support/json_scene_world.h"

namespace {

using platform::GameObject;
using platform::Vec3;

class TakedownLiftPad : public ::testing::Test {
protected:
    void SetUp() override {
        world.load_scene("4");
        world.step();
        ASSERT_TRUE(
            world.system<platform::UiSystem>().tap_object("Canvas/StartPanel/StartButton").empty());
        pad = world.find("LiftPad");
        ASSERT_TRUE(pad);
    }

    testing_support::JsonSceneWorld world{TOLVANEER_ASSET_DIR};
    GameObject* pad = nullptr;
};

TEST_F(TakedownLiftPad, TheChaserDrivingOntoItIsPutAtHeightFiveWhereItStood) {
    GameObject& chaser = *world.find("Enemy1");
    Vec3 before = chaser.transform().position();
    Vec3 lifted{0};
    bool was_lifted = false;
    // The first start in a process holds time still for the 9.5 s control tutorial.
    for (int frame = 0; frame < 15 * 60 && !was_lifted; ++frame) {
        before = chaser.transform().position();
        world.step();
        lifted = chaser.transform().position();
        was_lifted = lifted.y > before.y + 3;
    }
    ASSERT_TRUE(was_lifted) << "the chaser never reached the pad";
    EXPECT_NEAR(lifted.y, 5, 0.1f);
    EXPECT_LT(glm::length(Vec3(lifted.x - before.x, 0, lifted.z - before.z)), 0.5f)
        << "the ground position is kept";
    EXPECT_LT(std::abs(lifted.x - pad->transform().position().x), 4.5f) << "over the pad";

    world.step_seconds(2);
    EXPECT_LT(chaser.transform().position().y, 1.5f) << "it drops back";
    EXPECT_LT(chaser.transform().position().z, pad->transform().position().z) << "and chases on";
}

TEST_F(TakedownLiftPad, ThePlayersCarCrossesItOnTheGround) {
    world.find("Enemy1")->set_active(false);
    world.step_seconds(10.5);  // past the tutorial's hold, if it comes
    GameObject& car = *world.find("Car");
    car.transform().set_position(pad->transform().position() + Vec3(0, 1, -6));
    car.get_component<platform::Rigidbody>()->set_velocity(Vec3(0, 0, 8));
    float highest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        world.step();
        highest = std::max(highest, car.transform().position().y);
    }
    EXPECT_GT(car.transform().position().z, pad->transform().position().z + 2) << "across the pad";
    EXPECT_LT(highest, 1.5f);
}

}  // namespace
