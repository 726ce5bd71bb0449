// Exhaust and dust follow the driving: the exhaust puffs at idle and thickens with the throttle,
// dust rises only from wheels on the ground at speed.
#include "platform/vehicles/drive_particles.h"

#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/vehicles/car_controller.h"
#include "tests/platform/vehicles/vehicle_scene.h"

namespace {

using platform::DriveParticles;
using platform::GameObject;
using platform::ParticleSystem;
using platform::Vec3;

// The order of the members matters: effect() parents its objects to the body, so the body has to
// be initialised before the exhaust and the dust.
struct CarWithEffects : vehicle_test::DrivingWorld {
    GameObject& body = make_body("car", Vec3(0, 0.8f, 0), Vec3(1.8f, 0.8f, 4.2f), 1200);
    platform::CarController& car = body.add_component<platform::CarController>();
    DriveParticles& exhaust = effect("exhaust", 5, 30, 0);
    DriveParticles& dust = effect("dust", 0, 0, 2);

    DriveParticles& effect(const char* name, float idle, float throttle, float speed) {
        GameObject& o = world.create_object(name);
        o.transform().set_parent(&body.transform());
        // No test expects 99, so a rate that was never driven would show up.
        o.add_component<ParticleSystem>().rate_over_time = 99;  // overridden once driven
        DriveParticles& d = o.add_component<DriveParticles>();
        d.idleRate = idle;
        d.throttleRate = throttle;
        d.speedRate = speed;
        return d;
    }
    const ParticleSystem& system(const DriveParticles& d) {
        return *d.game_object().get_component<ParticleSystem>();
    }
};

TEST(DriveParticles, ExhaustFollowsTheThrottleAndDustTheSpeedOnTheGround) {
    CarWithEffects s;
    s.run(1);  // standing on its springs
    // Idle rate alone: 5 + 30 * 0.
    EXPECT_FLOAT_EQ(s.system(s.exhaust).rate_over_time, 5);
    EXPECT_GT(s.system(s.exhaust).particle_count(), 0u);
    EXPECT_FLOAT_EQ(s.system(s.dust).rate_over_time, 0);
    EXPECT_EQ(s.system(s.dust).particle_count(), 0u) << "dust from a car at rest";

    s.car.move(0, 1, 0, 0);
    s.run(2);
    // Idle and full throttle add up: 5 + 30 * 1.
    EXPECT_FLOAT_EQ(s.system(s.exhaust).rate_over_time, 35) << "full throttle";
    const float speed = glm::length(s.body.get_component<platform::Rigidbody>()->velocity());
    // Keeps the speed well clear of the 4 m/s below which the next formula would turn negative.
    ASSERT_GT(speed, 8);
    // Dust grows by 2 for every m/s above 4, so 14 m/s gives a rate of 20. The tolerance of 1
    // allows the speed read here to differ by half a metre per second from the one the rate was
    // set from.
    EXPECT_NEAR(s.system(s.dust).rate_over_time, (speed - 4) * 2, 1.0f);
    EXPECT_GT(s.system(s.dust).particle_count(), 0u);

    // Lifted off the ground, still at full throttle and speed: no wheel throws dust.
    s.body.transform().set_position(s.body.transform().position() + Vec3(0, 30, 0));
    // Only the position was changed, so the car keeps its speed, and the dust can stop only
    // because the wheels lost the ground.
    s.world.step(2, vehicle_test::kStepFrame);
    EXPECT_FLOAT_EQ(s.system(s.dust).rate_over_time, 0);
    EXPECT_FLOAT_EQ(s.system(s.exhaust).rate_over_time, 35);
}

TEST(DriveParticles, WithoutAVehicleAboveItTheAuthoredRateStays) {
    vehicle_test::DrivingWorld s;
    GameObject& o = s.world.create_object("smoke");
    o.add_component<ParticleSystem>().rate_over_time = 12;
    // An idle rate other than 12 makes it visible if the component wrote its own rate with no
    // vehicle to follow.
    o.add_component<DriveParticles>().idleRate = 3;
    s.run(0.5);
    EXPECT_FLOAT_EQ(o.get_component<ParticleSystem>()->rate_over_time, 12);
}

}  // namespace
