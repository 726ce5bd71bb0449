// The landing rules with real Bullet contacts: the plane is the vehicle-physics controller in
// flight mode, on its own wheels or its belly, in a level with the gameplay screen and the level
// manager. The runway and the false runway are trigger strips lying on solid ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "flight/plane_collisions.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/vehicles/auto_follow_camera.h"
#include "platform/vehicles/vehicle_controller.h"
#include "tests/core/level_fixture.h"
#include "tests/support/named_case.h"

namespace {

using platform::GameObject;
using platform::Vec3;

constexpr double kFrame = 1.0 / 50.0;  // one fixed step per frame

class PlaneLandingPhysics : public core_testing::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        load({.with_ads = false, .with_tutorial = false});

        GameObject& ground = world->create_object("Ground");
        ground.set_tag("Terrain");
        ground.transform().set_position(Vec3(0, -0.5f, 0));
        ground.add_component<platform::BoxCollider>().size = Vec3(2000, 1, 2000);
        runway = &strip("Runway", 0);
        strip("FalseRunway", 70);

        GameObject& rig = world->create_object("CameraRig");
        follow = &rig.add_component<platform::AutoFollowCamera>();
        boom = &world->create_object("Explosion");
        boom->set_active(false);
        wrong = &world->create_object("WrongRunway");
        wrong->set_active(false);
        gauge = &world->create_object("Gauge").add_component<platform::Image>();
        gauge->set_fill_amount(0);

        // The plane waits on its wheels at a stand off the strips until a test puts it where it
        // starts.
        plane = &world->create_object("Plane");
        plane->transform().set_position(Vec3(-300, 1.25f, -300));
        plane->add_component<platform::BoxCollider>().size = Vec3(1.2f, 1, 6);
        body = &plane->add_component<platform::Rigidbody>();
        body->mass = 900;
        vehicle = &plane->add_component<platform::VehicleController>();
        vehicle->mode = platform::VehicleMode::Flight;
        vehicle->wheelPositions = {{0, -0.5f, 2.2f}, {-1.4f, -0.5f, -0.6f}, {1.4f, -0.5f, -0.6f}};
        vehicle->suspensionDistance = 0.5f;
        source = &plane->add_component<platform::AudioSource>();
        source->clip = platform::AudioClip("engine");
        rules = &plane->add_component<game::PlaneCollisions>();
        rules->parkingSplash = gauge;
        rules->explosionSound = platform::AudioClip("explosion");
        rules->explosionParticle = *boom;
        rules->LFailWrong = *wrong;
        rules->MCamera = follow->game_object();
        follow->set_target(plane);

        level.ui->StartLevel();
        run(1);
    }

    // Moves the plane from its stand: its centre of mass to `position` (1.25 m high it rests on
    // its wheels), moving with `velocity`.
    void place_plane(const Vec3& position, const Vec3& velocity,
                     const platform::Quat& rotation = {1, 0, 0, 0}, bool gear_down = true) {
        plane->transform().set_position(position);
        plane->transform().set_rotation(rotation);
        body->set_velocity(velocity);
        body->set_angular_velocity(Vec3(0));
        vehicle->landingGearDown = gear_down;
    }

    // A trigger strip 30 m wide from z0 on, tall enough to hold the plane.
    GameObject& strip(const char* tag, float z0, float length = 50, float x = 0) {
        GameObject& o = world->create_object(tag);
        o.set_tag(tag);
        o.transform().set_position(Vec3(x, 2, z0 + length / 2));
        auto& c = o.add_component<platform::BoxCollider>();
        c.size = Vec3(30, 4, length);
        c.isTrigger = true;
        return o;
    }

    void run(double seconds) { world->step(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

    GameObject *runway = nullptr, *plane = nullptr, *boom = nullptr, *wrong = nullptr;
    platform::Rigidbody* body = nullptr;
    platform::VehicleController* vehicle = nullptr;
    platform::AudioSource* source = nullptr;
    platform::AutoFollowCamera* follow = nullptr;
    game::PlaneCollisions* rules = nullptr;
    platform::Image* gauge = nullptr;
};

TEST_F(PlaneLandingPhysics,
       RollingSlowlyOnTheRunwayCompletesAfterTheGaugeAndTheManagersTwoSeconds) {
    place_plane(Vec3(0, 1.25f, 5), Vec3(0, 0, 1.5f));
    run(3);
    EXPECT_LT(rules->planeVelocity, 2);
    EXPECT_GT(plane->transform().position().z, 6);  // it rolls on, slowing down
    EXPECT_NEAR(gauge->fill_amount(), 0.45f, 0.001f);
    // 334 steps of 0.02 s fill the gauge: 6.68 s on the runway.
    run(3.64);
    EXPECT_FALSE(level.gm->ended);
    EXPECT_TRUE(runway->active_self());
    run(0.04);
    EXPECT_TRUE(level.gm->ended);
    EXPECT_FALSE(runway->active_self());
    EXPECT_EQ(gauge->fill_amount(), 0);
    EXPECT_FALSE(boom->active_self());
    // The result panel comes 2 s of game time later.
    run(1.94);
    EXPECT_FALSE(active(level.complete_panel));
    run(0.1);
    EXPECT_TRUE(active(level.complete_panel));
    EXPECT_FALSE(active(level.failed_panel));
    EXPECT_EQ(world->time().scale, 0);
    EXPECT_EQ(coins(), 1000);
}

TEST_F(PlaneLandingPhysics, RollingOffTheRunwayEmptiesTheGauge) {
    // Astride the runway's far end at 1.9 m/s: the gauge fills until the tail leaves it.
    place_plane(Vec3(0, 1.25f, 51), Vec3(0, 0, 1.9f));
    run(0.5);
    EXPECT_NEAR(gauge->fill_amount(), 0.075f, 0.001f);
    run(4.5);
    EXPECT_GT(plane->transform().position().z, 53);
    EXPECT_EQ(gauge->fill_amount(), 0);
    EXPECT_FALSE(level.gm->ended);
}

TEST_F(PlaneLandingPhysics, TheFalseRunwayFailsWithItsMessageAtAnySpeed) {
    place_plane(Vec3(0, 1.25f, 67.5f), Vec3(0, 0, 0.5f));
    run(1);
    EXPECT_LT(rules->planeVelocity, 2);
    EXPECT_TRUE(wrong->active_self());
    EXPECT_TRUE(level.gm->ended);
    EXPECT_FALSE(boom->active_self());
    run(2);
    EXPECT_TRUE(active(level.failed_panel));
    EXPECT_FALSE(active(level.complete_panel));
    EXPECT_EQ(coins(), 0);
}

TEST_F(PlaneLandingPhysics, FlyingThroughTheBriefpointPausesUntilOkAndASecondOneDoesNothing) {
    for (float z0 : {40.0f, 90.0f}) {
        GameObject& point = world->create_object("BriefPoint");
        point.set_tag("briefpoint");
        point.transform().set_position(Vec3(0, 30, z0 + 5));
        auto& c = point.add_component<platform::BoxCollider>();
        c.size = Vec3(60, 40, 10);
        c.isTrigger = true;
    }
    GameObject& decoy_marker = world->create_object("FalseRadarpoint");
    GameObject& runway_marker = world->create_object("RunwayRadarObject");
    runway_marker.set_active(false);
    // Level flight at 20 m/s, gear up, 30 m above the ground.
    place_plane(Vec3(0, 30, 0), Vec3(0, 0, 20), {1, 0, 0, 0}, false);
    rules->MidBriefPanel = level.mid_brief;
    rules->FalseRadarpoint = decoy_marker;
    rules->RunwayRadarObject = runway_marker;

    for (int i = 0; i < 150 && world->time().scale > 0; ++i) run(kFrame);
    ASSERT_EQ(world->time().scale, 0);
    EXPECT_TRUE(active(level.mid_brief));
    EXPECT_FALSE(decoy_marker.active_self());
    EXPECT_TRUE(runway_marker.active_self());
    // Frozen: no physics, no clock, the plane hangs where the briefing found it.
    const float z = plane->transform().position().z;
    const double game_time = world->time().time;
    const float clock = level.gm->Level_clockTime;
    run(2);
    EXPECT_EQ(plane->transform().position().z, z);
    EXPECT_EQ(world->time().time, game_time);
    EXPECT_EQ(level.gm->Level_clockTime, clock);

    level.ui->BriefEndOk();
    EXPECT_FALSE(active(level.mid_brief));
    EXPECT_EQ(world->time().scale, 1);
    run(5);  // on through the second point
    EXPECT_GT(plane->transform().position().z, 100);
    EXPECT_EQ(world->time().scale, 1);
    EXPECT_FALSE(active(level.mid_brief));
    EXPECT_LT(level.gm->Level_clockTime, clock - 4);
    EXPECT_FALSE(level.gm->ended);
}

// Holds the nose at `degrees` above the horizon with the pitch input.
void hold_pitch(platform::VehicleController& vehicle, float degrees) {
    const float nose = glm::degrees(std::asin(vehicle.transform().forward().y));
    vehicle.set_pitch_input(std::clamp((degrees - nose) * 0.15f, -1.0f, 1.0f));
}

TEST_F(PlaneLandingPhysics, AGentleLandingOnTheWheelsRollsOutAndWinsTheLevel) {
    // A long runway off to the side; the approach starts 20 m up with gear and flaps down.
    GameObject& long_runway = strip("Runway", -300, 800, 200);
    place_plane(Vec3(200, 20, -420), Vec3(0, 0, 13));
    // A small autopilot stands in for the player: a steady sink at 13 m/s, then a flare at 9 m/s.
    std::optional<float> touch_down;
    for (int i = 0; i < 60 * 50 && !touch_down; ++i) {
        const bool flare = plane->transform().position().y < 8;
        const float speed = vehicle->forward_speed();
        const float target = flare ? 9 : 13;
        vehicle->set_brake_input(speed > target + 0.5f ? 1.0f : 0.0f);
        vehicle->set_accelerate_input(speed < target - 0.5f ? 1.0f : 0.0f);
        const float sink = flare ? -0.7f : -3.0f;
        const float path =
            glm::degrees(std::asin(std::clamp(sink / std::max(speed, 1.0f), -1.0f, 1.0f)));
        hold_pitch(*vehicle, std::clamp(path + (sink - body->velocity().y) * 3, -20.0f, 10.0f));
        const float speed_before = vehicle->speed();
        run(kFrame);
        if (vehicle->grounded()) touch_down = speed_before;
    }
    ASSERT_TRUE(touch_down.has_value());
    EXPECT_LE(*touch_down, 10);
    EXPECT_GT(plane->transform().position().z, -300);  // on the runway

    // Throttle closed, wheel brakes on: the roll-out, then the gauge.
    vehicle->set_pitch_input(0);
    vehicle->set_accelerate_input(0);
    vehicle->set_brake_input(1);
    vehicle->set_ebrake_input(1);
    for (int i = 0; i < 20 * 50 && !active(level.complete_panel); ++i) run(kFrame);
    EXPECT_TRUE(active(level.complete_panel));
    EXPECT_FALSE(long_runway.active_self());
    EXPECT_FALSE(world->log().contains("PlaneHit"));
    EXPECT_FALSE(boom->active_self());
    EXPECT_FALSE(active(level.failed_panel));
}

struct TouchDown : testing_support::NamedCase {
    float speed;  // m/s along the flight path, 5 degrees nose down
    bool gear_down;
    bool crash;
};

class PlaneTouchDown : public PlaneLandingPhysics,
                       public ::testing::WithParamInterface<TouchDown> {};

TEST_P(PlaneTouchDown, ATouchDownFasterThanTenMetresPerSecondCrashes) {
    const TouchDown& c = GetParam();
    // The belly 0.3 m above the ground under the runway, or the wheels as far above their reach.
    const platform::Quat nose_down = glm::angleAxis(glm::radians(5.0f), Vec3(1, 0, 0));
    const float height = c.gear_down ? 2.4f : 1.0f;
    place_plane(Vec3(0, height, 5), nose_down * Vec3(0, 0, c.speed), nose_down, c.gear_down);
    float lowest = height;
    bool touched = false;
    for (int i = 0; i < 150; ++i) {
        run(kFrame);
        lowest = std::min(lowest, plane->transform().position().y);
        touched = touched || vehicle->grounded();
    }
    if (c.gear_down)
        EXPECT_TRUE(touched);  // down on its wheels
    else
        EXPECT_LT(lowest, 0.6f);  // down on its belly
    EXPECT_EQ(level.gm->ended, c.crash);
    EXPECT_EQ(boom->active_self(), c.crash);
    EXPECT_EQ(!follow->target, c.crash);
    EXPECT_EQ(source->clip.name == "explosion", c.crash);
    EXPECT_EQ(world->log().contains("PlaneHit"), c.crash);
    EXPECT_EQ(world->log().contains("Ground"), c.crash);
    run(1);
    EXPECT_EQ(active(level.failed_panel), c.crash);
    EXPECT_FALSE(active(level.complete_panel));
}

INSTANTIATE_TEST_SUITE_P(Speeds, PlaneTouchDown,
                         ::testing::Values(TouchDown{"BellySlow", 7, false, false},
                                           TouchDown{"BellyFast", 20, false, true},
                                           TouchDown{"WheelsSlow", 7, true, false},
                                           TouchDown{"WheelsFast", 19, true, true}),
                         testing_support::case_name);

}  // namespace
