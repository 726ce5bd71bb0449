// Landing rules of the plane, with contacts injected at exact speeds.
#include "flight/plane_collisions.h"

#include <gtest/gtest.h>

#include "core/game_manager_script.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/ui/image.h"
#include "tests/support/test_world.h"

namespace {

using platform::GameObject;

// Calls the trigger and collision handlers of `PlaneCollisions` directly, with `planeVelocity` set
// by hand, and reads the outcome from the gauge, the game manager's `ended` flag and the active
// state of the linked objects. The tests never step the world, so each handler call counts as
// exactly one physics step and nothing overwrites the speed in between. State stays in the gauge,
// the manager and the objects from one call to the next, so tests that loop over cases reset it
// themselves.
class PlaneCollisionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gm = &world.create_object("GameManagerPrefab").add_component<game::GameManagerScript>();
        GameObject& plane = world.create_object("plane");
        pc = &plane.add_component<game::PlaneCollisions>();
        pc->parkingSplash = world.create_object("gauge").add_component<platform::Image>();
        pc->parkingSplash->set_fill_amount(0);
        // Only "false", the decoy's radar point, starts active; a briefing has to swap it with
        // "runway", and the others have to be switched on by the rule under test.
        for (const char* name : {"brief", "false", "runway", "wrong", "boom"}) {
            objects.push_back(&world.create_object(name));
            objects.back()->set_active(std::string(name) == "false");
        }
        pc->MidBriefPanel = *objects[0];
        pc->FalseRadarpoint = *objects[1];
        pc->RunwayRadarObject = *objects[2];
        pc->LFailWrong = *objects[3];
        pc->explosionParticle = *objects[4];
    }
    platform::BoxCollider& thing(const char* tag, bool trigger) {
        GameObject& o = world.create_object(tag);
        o.set_tag(tag);
        auto& c = o.add_component<platform::BoxCollider>();
        c.isTrigger = trigger;
        return c;
    }
    // One trigger stay per physics step of 0.02 s.
    void roll_steps(platform::BoxCollider& runway, float speed, int steps) {
        pc->planeVelocity = speed;
        for (int i = 0; i < steps; ++i) pc->on_trigger_stay(runway);
    }
    // The added 0.5 rounds to the nearest step. 1.68 / 0.02 may come out a hair under 84, and
    // plain truncation would then lose the step that completes a landing.
    void roll(platform::BoxCollider& runway, float speed, double seconds) {
        roll_steps(runway, speed, static_cast<int>(seconds / 0.02 + 0.5));
    }
    // The speed reaches the rule through `planeVelocity`; the vector in the collision stays zero
    // whatever `speed` is.
    void touch(const char* tag, float speed) {
        auto& other = thing(tag, false);
        pc->planeVelocity = speed;
        pc->on_collision_enter(
            platform::Collision{other, other.game_object(), nullptr, platform::Vec3(0), {}});
    }

    testing_support::TestWorld world;
    game::GameManagerScript* gm = nullptr;
    game::PlaneCollisions* pc = nullptr;
    // Indexed in order of creation: 0 briefing panel, 1 decoy point, 2 runway point, 3
    // wrong-runway message, 4 explosion.
    std::vector<GameObject*> objects;
};

TEST_F(PlaneCollisionsTest, GaugeCompletesAfterAboutSixPointSevenSeconds) {
    auto& runway = thing("Runway", true);
    // 250 steps of 0.003 give 0.75. The 100 steps at 3 m/s add nothing and take nothing away, and
    // 84 more bring the sum to 1.002, past full.
    roll(runway, 1.5f, 5);
    roll(runway, 3, 2);  // too fast: the gauge holds
    EXPECT_NEAR(pc->parkingSplash->fill_amount(), 0.75f, 1e-4);
    EXPECT_FALSE(gm->ended);
    roll(runway, 1.5f, 1.68);
    EXPECT_TRUE(gm->ended);
    EXPECT_FALSE(runway.game_object().active_self());
    EXPECT_EQ(pc->parkingSplash->fill_amount(), 0);
}

// A `fill` of 0 fits both a gauge that never moved and one emptied by completion; `completes`
// tells the two apart.
struct GaugeCase {
    const char* name;
    float speed;
    int steps;
    float fill;  // afterwards
    bool completes;
};

TEST_F(PlaneCollisionsTest, GaugeArithmetic) {
    // 0.15 a second in steps of 0.02 s: 334 steps, 6.68 s, fill it from empty.
    const GaugeCase cases[] = {
        {"one step", 1.5f, 1, 0.003f, false},
        {"333 steps are not enough", 1.5f, 333, 0.999f, false},
        {"the 334th step fills it, completes and empties it", 1.5f, 334, 0, true},
        {"just below 2 m/s it fills", 1.99f, 100, 0.3f, false},
        {"at 2 m/s it holds", 2, 400, 0, false},
        {"standing still it fills", 0, 100, 0.3f, false},
    };
    for (const GaugeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runway for each case, because completion deactivates the one it was earned on.
        auto& runway = thing("Runway", true);
        pc->parkingSplash->set_fill_amount(0);
        roll_steps(runway, c.speed, c.steps);
        EXPECT_NEAR(pc->parkingSplash->fill_amount(), c.fill, 1e-4);
        EXPECT_EQ(gm->ended, c.completes);
        EXPECT_EQ(runway.game_object().active_self(), !c.completes);
        // Without this reset the manager would still count as ended in the case after the
        // completed one.
        gm->stop_all_routines();
        gm->ended = false;
    }
}

TEST_F(PlaneCollisionsTest, LeavingTheRunwayEmptiesTheGaugeAndComingBackStartsFromEmpty) {
    auto& runway = thing("Runway", true);
    roll(runway, 1.5f, 5);
    pc->on_trigger_exit(runway);
    EXPECT_EQ(pc->parkingSplash->fill_amount(), 0);
    // Had the 0.75 from before the exit survived, 84 steps would already complete. Reaching 0.999
    // after 333 shows a start from zero.
    roll_steps(runway, 1.5f, 333);
    EXPECT_FALSE(gm->ended);
    roll_steps(runway, 1.5f, 1);
    EXPECT_TRUE(gm->ended);
}

TEST_F(PlaneCollisionsTest, LeavingAnotherTriggerKeepsTheGauge) {
    auto& runway = thing("Runway", true);
    roll(runway, 1.5f, 1);
    pc->on_trigger_exit(thing("FalseRunway", true));
    pc->on_trigger_exit(thing("briefpoint", true));
    EXPECT_NEAR(pc->parkingSplash->fill_amount(), 0.15f, 1e-4);
}

struct TouchCase {
    const char* tag;
    float speed;
    bool crash;
};

// The limit is strict: exactly 10 is still a landing and 10.1 is a crash. The tag matters as well,
// since a "Bullet" contact at 80 does no harm.
TEST_F(PlaneCollisionsTest, CrashRules) {
    const TouchCase cases[] = {
        {"Terrain", 10, false}, {"Terrain", 10.1f, true}, {"Bullet", 80, false}};
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.speed));
        // Both are cleared per case, or the crash of the second case would show up in the third.
        gm->ended = false;
        objects[4]->set_active(false);
        touch(c.tag, c.speed);
        EXPECT_EQ(gm->ended, c.crash);
        EXPECT_EQ(objects[4]->active_self(), c.crash);
        gm->stop_all_routines();
    }
}

TEST_F(PlaneCollisionsTest, BriefingOnceAndFalseRunwayFails) {
    auto& point = thing("briefpoint", true);
    pc->on_trigger_enter(point);
    EXPECT_TRUE(objects[0]->active_self());
    EXPECT_FALSE(objects[1]->active_self());
    EXPECT_TRUE(objects[2]->active_self());
    EXPECT_EQ(world.time().scale, 0);
    // Undoes the pause and hides the panel by hand, so that a second briefing would be noticed.
    world.set_time_scale(1);
    objects[0]->set_active(false);
    // A different object with the same tag: the briefing happens once per plane, not once per
    // point.
    pc->on_trigger_enter(thing("briefpoint", true));
    EXPECT_FALSE(objects[0]->active_self());
    EXPECT_EQ(world.time().scale, 1);

    // Slow enough to fill the gauge on the right runway, yet here a single step fails the level.
    pc->planeVelocity = 0.5f;
    pc->on_trigger_stay(thing("FalseRunway", true));
    EXPECT_TRUE(objects[3]->active_self());
    EXPECT_TRUE(gm->ended);
}

// The plane rolls onto the false runway while the level is played, or in the two seconds after
// it was won on the real one or lost in a crash: once the level is decided the wrong-runway
// message stays hidden, so the screen gives no reason the result does not.
TEST_F(PlaneCollisionsTest, OnlyAnUndecidedLevelShowsTheWrongRunwayMessage) {
    struct Case {
        const char* when;
        bool message;
    };
    for (const Case& c : {Case{"playing", true}, Case{"won", false}, Case{"crashed", false}}) {
        SCOPED_TRACE(c.when);
        gm->stop_all_routines();
        gm->ended = false;
        objects[3]->set_active(false);
        const std::string when = c.when;
        if (when == "won") roll(thing("Runway", true), 1.5f, 7);
        if (when == "crashed") touch("Terrain", 30);
        ASSERT_EQ(gm->ended, when != "playing");
        pc->planeVelocity = 0.5f;
        pc->on_trigger_stay(thing("FalseRunway", true));
        EXPECT_EQ(objects[3]->active_self(), c.message);
        EXPECT_TRUE(gm->ended);
    }
    gm->stop_all_routines();
}

}  // namespace
