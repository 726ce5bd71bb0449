#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/particle_system.h"
#include "platform/render/render_registry.h"
#include "tests/support/test_world.h"

namespace {

using namespace platform;
using testing_support::TestWorld;

// A system built inactive so its fields are set before it wakes, as a scene would give them.
ParticleSystem& make_system(TestWorld& world, bool play_on_awake, bool loop, float duration) {
    GameObject& o = world.create_object("smoke");
    o.set_active(false);
    auto& ps = o.add_component<ParticleSystem>();
    ps.play_on_awake = play_on_awake;
    ps.loop = loop;
    ps.duration = duration;
    ps.rate_over_time = 10;
    ps.start_lifetime = 0.5f;
    o.set_active(true);
    return ps;
}

TEST(ParticleSystem, PlayEmitsAndStopLetsTheParticlesDie) {
    TestWorld world;
    ParticleSystem& ps = make_system(world, false, true, 1);
    world.step(30);
    EXPECT_FALSE(ps.is_playing());
    EXPECT_EQ(ps.particle_count(), 0u);

    ps.play();
    EXPECT_TRUE(ps.is_playing());
    world.step(30);  // 0.5 s at 10 per second
    EXPECT_NEAR(static_cast<double>(ps.particle_count()), 5, 1);
    for (const Particle& p : ps.particles())  // thrown up a 25° cone at the start speed
        EXPECT_GE(p.velocity.y, glm::length(p.velocity) * std::cos(glm::radians(25.0f)) - 1e-4f);

    ps.stop();
    EXPECT_FALSE(ps.is_playing());
    EXPECT_GT(ps.particle_count(), 0u);  // in flight, they live out their lives
    world.step(31);
    EXPECT_EQ(ps.particle_count(), 0u);

    ps.play();
    world.step(12);
    ps.stop(true);
    EXPECT_EQ(ps.particle_count(), 0u);
    EXPECT_EQ(world.system<RenderRegistry>().particle_systems().size(), 1u);
    ps.game_object().set_active(false);
    EXPECT_TRUE(world.system<RenderRegistry>().particle_systems().empty());
}

TEST(ParticleSystem, AOneOffSystemPlaysUntilItsLastParticleDiesAndALoopPlaysOn) {
    TestWorld world;
    ParticleSystem& once = make_system(world, true, false, 1);
    ParticleSystem& looped = make_system(world, true, true, 1);
    EXPECT_TRUE(once.is_playing());
    world.step_seconds(1.05);
    EXPECT_FALSE(once.is_emitting());
    EXPECT_TRUE(once.is_playing());  // its last particles are still alive
    world.step_seconds(0.5);
    EXPECT_FALSE(once.is_playing());
    EXPECT_EQ(once.particle_count(), 0u);
    EXPECT_TRUE(looped.is_playing());
    EXPECT_TRUE(looped.is_emitting());

    // Frozen time freezes the effect.
    world.set_time_scale(0);
    const std::size_t n = looped.particle_count();
    const double t = looped.time();
    world.step(60);
    EXPECT_EQ(looped.particle_count(), n);
    EXPECT_EQ(looped.time(), t);
}

}  // namespace
