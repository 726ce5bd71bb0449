// The trigger components level designers place on volumes and props: gates, event zones, the
// tag-or-name filter, the bumping prop and the enemy lift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/ui/tween_position.h"
#include "platform/ui/tween_rotation.h"
#include "tests/support/json_scene_world.h"
#include "tests/support/test_world.h"
#include "vehicles/collision_detection.h"
#include "vehicles/enterance.h"
#include "vehicles/give.h"
#include "vehicles/my_cube_script.h"
#include "vehicles/trigger_filter.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// The tests on this fixture call the components' trigger and collision handlers directly with
// colliders made here, so no physical contact has to happen first.
class TriggerComponentsTest : public ::testing::Test {
protected:
    platform::BoxCollider& body(const char* name, const char* tag) {
        GameObject& o = world.create_object(name);
        o.set_tag(tag);
        return o.add_component<platform::BoxCollider>();
    }
    // Compares whole lines at debug level only, so a logged "playerPlayerCar" does not count as
    // "Player".
    bool logged(const std::string& line) {
        for (const std::string& text : world.log().lines(platform::LogLevel::Debug))
            if (text == line) return true;
        return false;
    }

    testing_support::TestWorld world;
};

TEST_F(TriggerComponentsTest, GatesOpenForThePlayerAndCloseBehindItEvenMidSwing) {
    auto& gate_object = world.create_object("gate");
    auto& tween = gate_object.add_component<platform::TweenRotation>();
    tween.to = Vec3(0, 90, 0);
    tween.duration = 2;
    auto& entrance = world.create_object("entrance").add_component<game::Enterance>();
    // The second gate has no TweenRotation, so the entrance has to pass over it and still swing
    // the first.
    entrance.enterancegate = {gate_object, world.create_object("no tween")};
    world.step();

    entrance.on_trigger_enter(body("truck", "Enemy"));
    world.step(10);
    EXPECT_FALSE(tween.playing()) << "only the player opens the gates";

    auto& player = body("PlayerCar", "Player");
    entrance.on_trigger_enter(player);
    // The line is "player" followed directly by the object's name, here PlayerCar.
    EXPECT_TRUE(logged("playerPlayerCar"));
    world.step(30);  // half a second of a two-second swing
    // The bounds are loose on purpose: they only establish that the gate is neither shut nor fully
    // open when the player leaves.
    const float opened = tween.factor();
    EXPECT_GT(opened, 0.1f);
    EXPECT_LT(opened, 1.0f);

    entrance.on_trigger_exit(player);
    EXPECT_TRUE(tween.playing());
    EXPECT_FALSE(tween.forward()) << "leaving mid-swing closes the gate from where it stands";
    // 120 frames are two seconds, the length of a full swing, which is more than enough to undo
    // the part that had opened.
    world.step(120);
    EXPECT_FLOAT_EQ(tween.factor(), 0.0f);
}

TEST_F(TriggerComponentsTest, GiveFiresItsEventForThePlayerOnly) {
    auto& give = world.create_object("pickup").add_component<game::Give>();
    int fired = 0;
    give.OnTrg.add_listener([&] { ++fired; });
    give.on_trigger_enter(body("enemy", "Enemy"));
    EXPECT_EQ(fired, 0);
    // The log keeps its lines for the whole test, so this has to be checked before the player
    // enters and writes the same text.
    EXPECT_FALSE(logged("Player"));
    give.on_trigger_enter(body("car", "Player"));
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(logged("Player"));
}

TEST_F(TriggerComponentsTest, FilterCountsListedTagsOrElseListedNamesExactly) {
    struct Case {
        const char* what;
        std::vector<std::string> tags, names;
        const char* other_name;
        const char* other_tag;
        bool fires;
    };
    // A tag or a name is enough by itself: Barrel fires although its tag, Explosive, is not
    // listed. Matching is exact, so "Barrel (1)" is not "Barrel", and two empty lists match
    // nothing rather than everything.
    const Case cases[] = {
        {"listed tag", {"Player"}, {}, "car", "Player", true},
        {"listed name with another tag", {"Player"}, {"Barrel"}, "Barrel", "Explosive", true},
        {"neither", {"Player"}, {"Barrel"}, "Crate", "Untagged", false},
        {"tags are case-sensitive", {"player"}, {}, "car", "Player", false},
        {"names are exact", {}, {"Barrel"}, "Barrel (1)", "Untagged", false},
        {"both lists empty", {}, {}, "car", "Player", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Objects from earlier cases stay in the shared world, but only this case's filter is
        // called and its counters start at 0.
        auto& filter = world.create_object("zone").add_component<game::TriggerFilter>();
        filter.tagsToDetect = c.tags;
        filter.NameToDetect = c.names;
        int enters = 0, exits = 0;
        filter.triggerEnter.add_listener([&] { ++enters; });
        filter.triggerExit.add_listener([&] { ++exits; });
        auto& other = body(c.other_name, c.other_tag);
        filter.on_trigger_enter(other);
        filter.on_trigger_exit(other);
        EXPECT_EQ(enters, c.fires ? 1 : 0);
        // Leaving goes through the same filter as entering, so an object that was ignored on the
        // way in is ignored on the way out too.
        EXPECT_EQ(exits, c.fires ? 1 : 0);
    }
}

TEST_F(TriggerComponentsTest, PropRestartsTheCarsBumpAndItsEffectOnEveryCarHit) {
    GameObject& prop = world.create_object("cone");
    auto& detection = prop.add_component<game::CollisionDetection>();
    GameObject& sparks = world.create_object("sparks", &prop.transform());
    auto& effect = sparks.add_component<platform::ParticleSystem>();
    // Stopped first, so that playing later can only be the result of a hit.
    effect.stop(true);
    // With no steady emission the burst is the only source of particles, which makes the count
    // after the first hit exactly 5.
    effect.rate_over_time = 0;
    effect.burst_count = 5;
    effect.max_particles = 100;

    // Builds a car whose tween sits on a child, not on the object with the collider, so the prop
    // has to search below the object it was hit by.
    auto car = [&](const char* tag) -> platform::BoxCollider& {
        auto& c = body("car", tag);
        GameObject& shell = world.create_object("shell", &c.transform());
        auto& bump = shell.add_component<platform::TweenPosition>();
        bump.to = Vec3(0, 0.3f, 0);
        bump.ignoreTimeScale = false;
        return c;
    };
    // Hands over a made-up collision without stepping, so the tween's factor and the effect's time
    // can be read at the very moment of the hit.
    auto hit = [&](platform::BoxCollider& c) {
        const platform::Collision collision{c, c.game_object(), nullptr, Vec3(0, 0, -8), {}};
        detection.on_collision_enter(collision);
    };
    world.step();

    // This object has a bump tween like the cars do, so its tag is the only thing that sets it
    // apart.
    auto& wall = car("Untagged");
    hit(wall);
    EXPECT_FALSE(effect.is_playing()) << "only cars bump the prop";

    auto& first = car("car");
    auto* first_bump = first.game_object().get_component_in_children<platform::TweenPosition>();
    hit(first);
    EXPECT_TRUE(effect.is_playing());
    EXPECT_EQ(effect.particle_count(), 5u);
    // Half a second takes the bump past 0.3, so a factor under 0.05 after the next hit means it
    // went back to the start instead of carrying on.
    world.step(30);
    EXPECT_GT(first_bump->factor(), 0.3f);

    hit(first);  // the same car again, its bump half done: back to the start
    EXPECT_LT(first_bump->factor(), 0.05f);
    EXPECT_TRUE(first_bump->playing());

    auto& second = car("car");
    hit(second);
    EXPECT_TRUE(effect.is_playing());
    // Exactly 0 holds because no step comes between the hit and this check.
    EXPECT_EQ(effect.time(), 0.0) << "the effect restarts for the second car";
    // More than one burst's worth: particles from the earlier hits are still there when the new 5
    // are added, and the limit of 100 leaves room for them.
    EXPECT_GT(effect.particle_count(), 5u) << "with a fresh burst";
}

TEST_F(TriggerComponentsTest, LiftPutsEnemiesAtHeightFiveKeepingTheirGroundPosition) {
    auto& lift = world.create_object("lift").add_component<game::MyCubeScript>();
    auto& enemy = body("enemy", "Enemy");
    enemy.transform().set_position(Vec3(12, 0.4f, -7));
    auto& player = body("player", "Player");
    player.transform().set_position(Vec3(3, 0.4f, 2));
    // Only the height is replaced: (12, 0.4, -7) becomes (12, 5, -7), while the player, sent
    // through the same handler, stays where it is.
    lift.on_trigger_enter(enemy);
    lift.on_trigger_enter(player);
    EXPECT_EQ(enemy.transform().position(), Vec3(12, 5, -7));
    EXPECT_EQ(player.transform().position(), Vec3(3, 0.4f, 2));
}

}  // namespace

namespace {

// Authored in a scene with real Bullet triggers: a car dropped into a gate zone opens its door
// and fires the zone's events; an enemy parked in a lift volume is raised to height 5.
TEST(TriggerComponentsScene, AuthoredPropsReactToRealContacts) {
    // Unlike the fixture's tests, this one calls no handler itself; stepping the loaded scene has
    // to produce the contacts.
    testing_support::JsonSceneWorld world(TOLVANEER_TEST_DIR "/vehicles/assets");
    world.load_scene("trigger_props");
    world.step();
    // Stops here with the log if the scene did not load, since the objects looked up below are
    // used without a null check.
    ASSERT_EQ(world.active_scene_name(), "trigger_props")
        << testing::PrintToString(world.log().lines());
    world.step_seconds(2);
    EXPECT_TRUE(world.find("Entered"));
    EXPECT_TRUE(world.find("Given"));
    EXPECT_GT(world.find("Door")->get_component<platform::TweenRotation>()->factor(), 0.9f);
    EXPECT_TRUE(world.log().contains("playerPlayerCar"));
    // Only a lower bound, because the car falls between lifts and its height depends on where in
    // the fall the two seconds end.
    EXPECT_GT(world.find("EnemyCar")->transform().position().y, 1.0f)
        << "lifted to 5 whenever it drops back in";
    EXPECT_TRUE(world.log().lines(platform::LogLevel::Error).empty())
        << testing::PrintToString(world.log().lines());
}

}  // namespace
