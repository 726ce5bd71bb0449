// The bollards beside the Stunt Park's run-up, as authored: the sedan, whose front bumper is the
// "car", bounces its body and puffs the bollard's dust when driven into one, and again on the next
// hit; a vehicle without such a bumper hits the bollard and nothing plays.
#include <gtest/gtest.h>

#include "core/game_manager_script.h"
#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/ui/tween_position.h"
#include "tests/support/json_scene_world.h"

namespace {

using platform::GameObject;
using platform::Vec3;

constexpr std::size_t kSedan = 0;
constexpr std::size_t kSportsCar = 1;
constexpr Vec3 kBollard{13, 0.55f, -108};

class StuntParkBollards : public ::testing::Test {
protected:
    void SetUp() override {
        world.load_scene("Stunt Park");
        world.step();
        world.set_time_scale(1);  // as after Start
        GameObject* bollard = world.find("Bollard2");
        ASSERT_TRUE(bollard);
        ASSERT_LT(glm::length(bollard->transform().position() - kBollard), 0.01f);
        puff = bollard->get_component_in_children<platform::ParticleSystem>();
        ASSERT_TRUE(puff);
    }

    // Puts the vehicle 6 m short of the bollard, facing it, rolling at `speed`.
    // The vehicles are the manager's, in the showroom's order; all but the chosen one start inactive.
    GameObject& aim(std::size_t vehicle, float speed) {
        GameObject* v = world.find_object_of_type<game::GameManagerScript>()->Vehicles.at(vehicle).get();
        v->set_active(true);
        v->transform().set_position(Vec3(kBollard.x, 1, kBollard.z - 6));
        v->transform().set_euler_angles(Vec3(0));
        v->get_component<platform::Rigidbody>()->set_velocity(Vec3(0, 0, speed));
        v->get_component<platform::Rigidbody>()->set_angular_velocity(Vec3(0));
        return *v;
    }
    // Steps until the puff plays, at most `seconds`; true if it did.
    bool until_puff(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            world.step();
            if (puff->is_playing()) return true;
        }
        return false;
    }

    testing_support::JsonSceneWorld world{TOLVANEER_ASSET_DIR};
    platform::ParticleSystem* puff = nullptr;
};

TEST_F(StuntParkBollards, TheSedanBouncesAndTheBollardPuffsOnEveryHit) {
    GameObject& sedan = aim(kSedan, 7);
    GameObject* bounce = world.find("Sedan/Bumper/Bounce");
    ASSERT_TRUE(bounce);
    auto* tween = bounce->get_component<platform::TweenPosition>();
    ASSERT_TRUE(tween);
    EXPECT_EQ(sedan.transform().find("Bumper")->game_object().tag(), "car");
    EXPECT_EQ(sedan.tag(), "Player") << "the vehicle itself keeps the tag the level rules test";
    EXPECT_FALSE(puff->is_playing());

    ASSERT_TRUE(until_puff(2)) << "driven into, the bollard puffs";
    EXPECT_GT(puff->particle_count(), 0u);
    EXPECT_TRUE(tween->playing());
    EXPECT_LT(tween->factor(), 0.5f);
    EXPECT_GT(bounce->transform().local_position().y, 0.3f) << "the body jumps up on the hit";
    world.step_seconds(0.5);
    EXPECT_FALSE(tween->playing());
    EXPECT_NEAR(bounce->transform().local_position().y, 0.1f, 1e-4f) << "and settles back";

    // Backed off and driven in again while the dust still hangs: both start afresh.
    ASSERT_TRUE(puff->is_playing());
    const double cycle_before = puff->time();
    aim(kSedan, 7);
    world.step();
    ASSERT_TRUE(puff->is_playing());
    bool restarted = false;
    for (int i = 0; i < 120 && !restarted; ++i) {
        world.step();
        restarted = tween->playing() && puff->time() < cycle_before;
    }
    EXPECT_TRUE(restarted) << "the second hit bounces the body and restarts the puff";
}

TEST_F(StuntParkBollards, AVehicleWithoutABumperPuffsNothing) {
    const GameObject& car = aim(kSportsCar, 7);
    EXPECT_FALSE(until_puff(2));
    EXPECT_LT(car.transform().position().z, kBollard.z) << "it was stopped by the bollard";
}

}  // namespace
