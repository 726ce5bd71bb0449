#include <gtest/gtest.h>

#include "tests/platform/physics/contact_recorder.h"
#include "tests/support/named_case.h"

namespace {

using namespace physics_test;

// A ball moving down at 5 m/s (0.1 m a step) through a 2 m trigger box around the origin.
// Bullet finds contacts at the poses a step starts from: the ball starts step n at
// y = 5 - 0.1 (n - 1) and overlaps the box while |y| < 1 + 0.45, so during steps 37 to 65.
struct FallThroughTrigger {
    TestWorld world;
    GameObject& zone = physics_test::make_box(world, "zone", Vec3(0), Vec3(2));
    GameObject& ball = physics_test::make_ball(world, "ball", Vec3(0, 5, 0), 0.45f);
    ContactRecorder& zone_log = zone.add_component<ContactRecorder>();
    ContactRecorder& ball_log = ball.add_component<ContactRecorder>();
    Rigidbody& body = ball.add_component<Rigidbody>();

    FallThroughTrigger() {
        zone.get_component<platform::BoxCollider>()->isTrigger = true;
        body.useGravity = false;
        body.set_velocity(Vec3(0, -5, 0));
    }
};

std::vector<long> range(long from, long to) {
    std::vector<long> out;
    for (long s = from; s <= to; ++s) out.push_back(s);
    return out;
}

TEST(PhysicsTriggers, EnterThenAStayEveryOverlappingStepThenExit) {
    FallThroughTrigger f;
    f.world.step(100, kStepFrame);
    for (ContactRecorder* log : {&f.zone_log, &f.ball_log}) {
        EXPECT_EQ(log->steps("enter"), (std::vector<long>{37}));
        EXPECT_EQ(log->steps("stay"), range(37, 65));
        EXPECT_EQ(log->steps("exit"), (std::vector<long>{66}));
        EXPECT_EQ(log->count("collision"), 0);
    }
    EXPECT_EQ(f.zone_log.first("enter")->other, "ball");
    EXPECT_EQ(f.ball_log.first("enter")->other, "zone");
    // A trigger pushes nothing: the ball kept its speed.
    EXPECT_NEAR(f.body.velocity().y, -5, 1e-4);
}

TEST(PhysicsTriggers, MessagesFollowTheFixedStepsWhateverTheFrameRate) {
    FallThroughTrigger f;
    f.world.step(120, 1.0 / 60.0);  // 2 s: 100 steps
    EXPECT_EQ(f.zone_log.steps("enter"), (std::vector<long>{37}));
    EXPECT_EQ(f.zone_log.count("stay"), 29);
    EXPECT_EQ(f.zone_log.steps("exit"), (std::vector<long>{66}));
}

TEST(PhysicsTriggers, NoStepsWhileTimeIsFrozen) {
    FallThroughTrigger f;
    f.world.step(50, kStepFrame);
    f.world.set_time_scale(0);
    f.world.step(50, kStepFrame);
    EXPECT_EQ(f.zone_log.count("stay"), 14);  // steps 37 to 50
    f.world.set_time_scale(1);
    f.world.step(50, kStepFrame);
    EXPECT_EQ(f.zone_log.count("stay"), 29);
    EXPECT_EQ(f.zone_log.count("exit"), 1);
}

// Stopping a collider inside the zone, each way the game can do it.
struct Removal : testing_support::NamedCase {
    std::function<void(FallThroughTrigger&)> remove;
    std::function<void(FallThroughTrigger&)> restore;  // null when it cannot come back
};

class PhysicsTriggersRemoval : public testing::TestWithParam<Removal> {};

TEST_P(PhysicsTriggersRemoval, LeavesWithoutAnExitAndComesBackWithAnEnter) {
    FallThroughTrigger f;
    f.world.step(45, kStepFrame);  // inside since step 37
    ASSERT_EQ(f.zone_log.count("enter"), 1);
    GetParam().remove(f);
    f.world.step(5, kStepFrame);
    const int stays = f.zone_log.count("stay");
    f.world.step(5, kStepFrame);
    EXPECT_EQ(f.zone_log.count("exit"), 0);
    EXPECT_EQ(f.zone_log.count("stay"), stays);
    EXPECT_EQ(f.zone_log.count("enter"), 1);
    if (!GetParam().restore) return;
    // Held in the middle of the zone, it enters anew.
    f.ball.transform().set_position(Vec3(0));
    f.body.set_velocity(Vec3(0));
    GetParam().restore(f);
    f.world.step(2, kStepFrame);
    EXPECT_EQ(f.zone_log.count("enter"), 2);
    EXPECT_EQ(f.zone_log.count("exit"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Each, PhysicsTriggersRemoval,
    testing::Values(
        Removal{"DeactivatedObject", [](auto& f) { f.ball.set_active(false); },
                [](auto& f) { f.ball.set_active(true); }},
        Removal{"DisabledCollider",
                [](auto& f) {
                    f.ball.template get_component<platform::SphereCollider>()->set_enabled(false);
                },
                [](auto& f) {
                    f.ball.template get_component<platform::SphereCollider>()->set_enabled(true);
                }},
        Removal{"DestroyedObject", [](auto& f) { f.ball.destroy(); }, nullptr},
        // The new collider takes the old one's handle slot with a new generation: a pair of its
        // own, not the old one's.
        Removal{"ReplacedCollider",
                [](auto& f) {
                    f.world.destroy(*f.ball.template get_component<platform::SphereCollider>());
                },
                [](auto& f) {
                    f.ball.template add_component<platform::SphereCollider>().radius = 0.45f;
                }},
        Removal{"DeactivatedZone", [](auto& f) { f.zone.set_active(false); },
                [](auto& f) { f.zone.set_active(true); }}),
    testing_support::case_name);

TEST(PhysicsTriggers, DeactivatingTheOtherObjectInsideAHandlerIsSafe) {
    FallThroughTrigger f;
    // Every message either side hears, in the order heard, and the moment the ball went.
    std::vector<std::string> heard;
    f.zone_log.then = [&](ContactRecorder&, const physics_test::Message& m) {
        heard.push_back("zone " + m.kind);
        if (m.kind == "enter") {
            f.ball.set_active(false);
            heard.push_back("ball deactivated");
        }
    };
    f.ball_log.then = [&](ContactRecorder&, const physics_test::Message& m) {
        heard.push_back("ball " + m.kind);
    };
    f.world.step(100, kStepFrame);
    EXPECT_EQ(f.zone_log.count("enter"), 1);
    // The zone's stay of that step went out to the zone only after the ball had left: none.
    EXPECT_EQ(f.zone_log.count("stay"), 0);
    EXPECT_EQ(f.zone_log.count("exit"), 0);
    // Which side hears the enter first follows the colliders' handles: the ball may have heard
    // its own enter before the zone's handler ran; inactive from then on, it heard nothing more.
    const std::vector<std::string> zone_first{"zone enter", "ball deactivated"};
    const std::vector<std::string> ball_first{"ball enter", "zone enter", "ball deactivated"};
    EXPECT_TRUE(heard == zone_first || heard == ball_first) << testing::PrintToString(heard);
}

TEST(PhysicsTriggers, DisabledComponentsHearMessagesObjectsWithoutCollidersDoNot) {
    FallThroughTrigger f;
    f.ball_log.set_enabled(false);
    GameObject& child = f.world.create_object("child", &f.zone.transform());
    ContactRecorder& child_log = child.add_component<ContactRecorder>();
    f.world.step(100, kStepFrame);
    EXPECT_EQ(f.ball_log.count("enter"), 1);
    EXPECT_EQ(child_log.messages.size(), 0u);  // no collider of its own
}

TEST(PhysicsTriggers, StaticCollidersNeverTriggerEachOther) {
    TestWorld world;
    GameObject& zone = physics_test::make_zone(world, "zone", Vec3(0), Vec3(2));
    auto& log = zone.add_component<ContactRecorder>();
    physics_test::make_box(world, "wall", Vec3(0), Vec3(1));
    world.step(5, kStepFrame);
    EXPECT_EQ(log.messages.size(), 0u);
}

TEST(PhysicsTriggers, ATriggerCarriedByABodyReportsToTheBodysObjectToo) {
    TestWorld world;
    physics_test::make_zone(world, "zone", Vec3(0), Vec3(2));
    GameObject& car = world.create_object("car");
    car.transform().set_position(Vec3(0, 5, 0));
    auto& body = car.add_component<Rigidbody>();
    body.useGravity = false;
    body.set_velocity(Vec3(0, -5, 0));
    car.add_component<platform::BoxCollider>();
    GameObject& sensor = physics_test::make_box(world, "sensor", Vec3(0, 5, 0), Vec3(0.5f));
    sensor.transform().set_parent(&car.transform());
    sensor.get_component<platform::BoxCollider>()->isTrigger = true;
    auto& car_log = car.add_component<ContactRecorder>();
    auto& sensor_log = sensor.add_component<ContactRecorder>();
    world.step(40, kStepFrame);
    // The sensor is part of the car: it never reports the car's own box.
    EXPECT_EQ(sensor_log.count("enter"), 1);
    EXPECT_EQ(sensor_log.first("enter")->other, "zone");
    // The car hears its own box's enter and its sensor's.
    EXPECT_EQ(car_log.count("enter"), 2);
}

// A one-metre crate dropped at rest on a floor, to fall asleep there, and a listening zone.
struct CrateAndZone {
    TestWorld world;
    GameObject& floor = physics_test::make_floor(world);
    GameObject& zone;
    ContactRecorder& log;
    GameObject& crate;
    Rigidbody& body;

    CrateAndZone(const Vec3& zone_at, const Vec3& zone_size)
        : zone(physics_test::make_zone(world, "zone", zone_at, zone_size)),
          log(zone.add_component<ContactRecorder>()),
          crate(physics_test::make_box(world, "crate", Vec3(0, 0.5f, 0), Vec3(1))),
          body(crate.add_component<Rigidbody>()) {}
};

TEST(PhysicsTriggers, ABodyAsleepInsideAZoneStillStaysEveryStep) {
    CrateAndZone f(Vec3(0, 1, 0), Vec3(4));
    f.world.step(500, kStepFrame);  // 10 s: long enough to fall asleep
    EXPECT_TRUE(f.body.is_sleeping());
    EXPECT_EQ(f.log.count("enter"), 1);
    EXPECT_EQ(f.log.count("stay"), 500);
    EXPECT_EQ(f.log.count("exit"), 0);
}

TEST(PhysicsTriggers, AZoneMovedByGameCodeFindsABodyAsleepWhereItLands) {
    CrateAndZone f(Vec3(8, 1, 0), Vec3(2));
    f.world.step(300, kStepFrame);
    ASSERT_TRUE(f.body.is_sleeping());
    EXPECT_EQ(f.log.messages.size(), 0u);
    f.zone.transform().set_position(Vec3(0, 1, 0));
    f.world.step(1, kStepFrame);
    EXPECT_EQ(f.log.steps("enter"), (std::vector<long>{301}));
    f.world.step(10, kStepFrame);
    EXPECT_EQ(f.log.count("stay"), 11);
    f.zone.transform().set_position(Vec3(-8, 1, 0));
    f.world.step(1, kStepFrame);
    EXPECT_EQ(f.log.steps("exit"), (std::vector<long>{312}));
}

}  // namespace
