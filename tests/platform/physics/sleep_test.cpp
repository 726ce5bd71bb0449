// Bodies at rest fall asleep and cost next to nothing, yet their messages go on as if they were
// simulated: a crate asleep in a zone stays there every step, one asleep on the floor never
// collides with it again, and waking it up changes only what its moving changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/physics/contact_recorder.h"
#include "tests/support/named_case.h"

namespace {

using namespace physics_test;

// A crate asleep on the floor in the middle of a zone, after 300 steps.
struct CrateAsleepInAZone {
    TestWorld world;
    GameObject& floor = physics_test::make_floor(world, 40);
    GameObject& zone = physics_test::make_box(world, "zone", Vec3(0, 1, 0), Vec3(4, 2, 4));
    GameObject& crate = physics_test::make_box(world, "crate", Vec3(0, 0.5f, 0), Vec3(1));
    ContactRecorder& zone_log = zone.add_component<ContactRecorder>();
    ContactRecorder& crate_log = crate.add_component<ContactRecorder>();
    Rigidbody& body = crate.add_component<Rigidbody>();

    CrateAsleepInAZone() {
        zone.get_component<platform::BoxCollider>()->isTrigger = true;
        world.step(300, kStepFrame);
    }
};

TEST(PhysicsSleep, AsleepInAZoneItStaysEveryStepAndTouchesTheFloorOnce) {
    CrateAsleepInAZone f;
    ASSERT_TRUE(f.body.is_sleeping());
    f.world.step(100, kStepFrame);
    EXPECT_TRUE(f.body.is_sleeping());
    for (ContactRecorder* log : {&f.zone_log, &f.crate_log}) {
        EXPECT_EQ(log->count("enter"), 1);
        EXPECT_EQ(log->count("stay"), 400);
        EXPECT_EQ(log->count("exit"), 0);
    }
    EXPECT_EQ(f.crate_log.count("collision"), 1);
    EXPECT_EQ(f.crate_log.first("collision")->other, "floor");
}

// Ways the crate wakes up, and whether it leaves the zone for it.
struct WakeUp : testing_support::NamedCase {
    std::function<void(CrateAsleepInAZone&)> wake;
    bool leaves;
};

class PhysicsSleepWakeUp : public testing::TestWithParam<WakeUp> {};

TEST_P(PhysicsSleepWakeUp, WakingChangesOnlyWhatMovingChanges) {
    CrateAsleepInAZone f;
    ASSERT_TRUE(f.body.is_sleeping());
    GetParam().wake(f);
    f.world.step(300, kStepFrame);
    const int steps = 600;
    EXPECT_EQ(f.zone_log.count("enter"), 1);
    EXPECT_EQ(f.zone_log.count("exit"), GetParam().leaves ? 1 : 0);
    if (!GetParam().leaves) {
        EXPECT_EQ(f.zone_log.count("stay"), steps);
    }
    // Still on the floor: no second collision with it, whether it slid or lay still.
    int floor_hits = 0;
    for (const auto& m : f.crate_log.messages)
        floor_hits += m.kind == "collision" && m.other == "floor";
    EXPECT_EQ(floor_hits, 1);
    EXPECT_EQ(f.crate.transform().position().x > 2.5f, GetParam().leaves);
    EXPECT_TRUE(f.body.is_sleeping());  // and asleep again by the end
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsSleepWakeUp,
    testing::Values(WakeUp{"WokenInPlace", [](auto& f) { f.body.wake_up(); }, false},
                    WakeUp{"NudgedWithinTheZone",
                           [](auto& f) { f.body.set_velocity(Vec3(0.5f, 0, 0)); }, false},
                    WakeUp{"PushedOut", [](auto& f) { f.body.set_velocity(Vec3(6, 0, 0)); }, true},
                    WakeUp{"KickedOut",
                           [](auto& f) {
                               f.body.add_force(Vec3(6, 0, 0), platform::ForceMode::VelocityChange);
                           },
                           true},
                    WakeUp{"MovedOutByGameCode",
                           [](auto& f) { f.crate.transform().set_position(Vec3(10, 0.5f, 0)); },
                           true}),
    testing_support::case_name);

// Nothing else is awake in these worlds: what game code changes must still reach the sleeper.
TEST(PhysicsSleep, AZoneBuiltAroundASleeperFindsItAtTheNextStep) {
    CrateAsleepInAZone f;
    GameObject& pen = physics_test::make_zone(f.world, "pen", Vec3(0, 1, 0), Vec3(3, 2, 3));
    auto& pen_log = pen.add_component<ContactRecorder>();
    f.world.step(10, kStepFrame);
    EXPECT_EQ(pen_log.steps("enter"), (std::vector<long>{301}));
    EXPECT_EQ(pen_log.count("stay"), 10);
    EXPECT_EQ(f.zone_log.count("stay"), 310);
    EXPECT_TRUE(f.body.is_sleeping());
}

TEST(PhysicsSleep, ASleeperMovedToALayerTheZoneIgnoresLeavesIt) {
    CrateAsleepInAZone f;
    constexpr int kIgnored = 9;
    physics_test::physics(f.world).ignore_layer_collision(f.zone.layer(), kIgnored);
    f.world.step(200, kStepFrame);  // asleep again after the wake-up that came with it
    ASSERT_TRUE(f.body.is_sleeping());
    f.crate.set_layer(kIgnored);
    f.world.step(1, kStepFrame);
    EXPECT_EQ(f.zone_log.steps("exit"), (std::vector<long>{501}));
    EXPECT_EQ(f.zone_log.count("enter"), 1);
}

// Changes game code makes to colliders while every body sleeps and nothing moves, each seen at
// the step after it: 500 steps in (the layer table's change wakes everything, so the world gets
// 200 steps to fall asleep again first).
constexpr int kIgnoredByTheCrate = 9;

struct ChangeWhileAllSleep : testing_support::NamedCase {
    std::function<void(CrateAsleepInAZone&)> change;
    bool crate_leaves_zone;
    float crate_height;  // of its centre, once it has settled again
};

class PhysicsSleepChange : public testing::TestWithParam<ChangeWhileAllSleep> {};

TEST_P(PhysicsSleepChange, ReachesTheSleepersAtTheNextStep) {
    CrateAsleepInAZone f;
    physics_test::physics(f.world).ignore_layer_collision(f.crate.layer(), kIgnoredByTheCrate);
    f.world.step(200, kStepFrame);
    ASSERT_TRUE(f.body.is_sleeping());
    GetParam().change(f);
    f.world.step(1, kStepFrame);
    EXPECT_EQ(f.zone_log.steps("exit"),
              GetParam().crate_leaves_zone ? std::vector<long>{501} : std::vector<long>{});
    f.world.step(300, kStepFrame);
    EXPECT_NEAR(f.crate.transform().position().y, GetParam().crate_height, 0.02f);
    EXPECT_TRUE(f.body.is_sleeping());
    EXPECT_EQ(f.zone_log.count("enter"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PhysicsSleepChange,
    testing::Values(
        ChangeWhileAllSleep{"ZoneShrunkOffTheCrate",
                            [](auto& f) {
                                auto& box = *f.zone.template get_component<platform::BoxCollider>();
                                box.size = Vec3(0.5f);
                                box.center = Vec3(1.5f, 0, 0);
                            },
                            true, 0.5f},
        ChangeWhileAllSleep{"ZoneMovedToALayerTheCrateIgnores",
                            [](auto& f) { f.zone.set_layer(kIgnoredByTheCrate); }, true, 0.5f},
        // Grown into the floor, it is pushed up out of it, and stays inside the zone.
        ChangeWhileAllSleep{"CrateGrown",
                            [](auto& f) {
                                f.crate.template get_component<platform::BoxCollider>()->size =
                                    Vec3(2);
                            },
                            false, 1.0f}),
    testing_support::case_name);

TEST(PhysicsSleep, ABallDroppedOnASleeperHitsItAndTheSleeperWakes) {
    CrateAsleepInAZone f;
    GameObject& ball = physics_test::make_ball(f.world, "ball", Vec3(0, 3, 0), 0.3f);
    ball.add_component<Rigidbody>().set_velocity(Vec3(0, -5, 0));
    bool woke = false;
    for (int i = 0; i < 20; ++i) {
        f.world.step(1, kStepFrame);
        woke = woke || !f.body.is_sleeping();
    }
    EXPECT_TRUE(woke);
    ASSERT_NE(f.crate_log.first("collision"), nullptr);
    int ball_hits = 0;
    for (const auto& m : f.crate_log.messages)
        ball_hits += m.kind == "collision" && m.other == "ball";
    EXPECT_EQ(ball_hits, 1);
    EXPECT_EQ(f.zone_log.count("exit"), 0);
    // The ball came into the zone too: both are there.
    EXPECT_EQ(f.zone_log.count("enter"), 2);
}

// The solver ends its passes early once a pile has settled: a tower still stands where it was
// built, upright, and goes to sleep.
TEST(PhysicsSleep, ATowerOfCratesSettlesWhereItStandsAndSleeps) {
    TestWorld world;
    physics_test::make_floor(world, 40);
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 6; ++i) {
        GameObject& crate = physics_test::make_box(world, "crate " + std::to_string(i),
                                                   Vec3(0, 0.51f + 1.01f * i, 0), Vec3(1));
        crates.push_back(&crate.add_component<Rigidbody>());
    }
    world.step(400, kStepFrame);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const platform::Transform& t = crates[i]->game_object().transform();
        EXPECT_NEAR(glm::distance(t.position(), Vec3(0, 0.5f + i, 0)), 0, 0.03f);
        EXPECT_NEAR(glm::angle(t.rotation()), 0, 0.03f);
        EXPECT_TRUE(crates[i]->is_sleeping());
    }
}

}  // namespace
