// The flag is pushed by (x, 0, sin(t × speedZ)) times a random strength from 0 to limit.
#include "ui/flag_animation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/cloth.h"
#include "platform/util/random.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using testing_support::TestWorld;

// Recomputes the push on the cloth frame by frame and compares it with what the component set. A
// second generator with the world's seed repeats the random strengths, which works only while both
// make one draw per frame. The swing is taken from the world's own clock.
TEST(FlagAnimation, PushesTheClothWithARandomStrengthAndASwingingZOnGameTime) {
    TestWorld world;
    platform::GameObject& pole = world.create_object("Flag");
    auto& cloth = pole.add_component<platform::Cloth>();
    auto& flag = pole.add_component<FlagAnimation>();
    flag.speedZ = 2;  // a quick swing, so the z part changes sign within the run
    // At half speed, scaled and real time drift apart, so a swing driven by real time would fail.
    world.set_time_scale(0.5);
    platform::Random same(world.config().seed);

    bool z_below = false, z_above = false;
    for (int frame = 0; frame < 240; ++frame) {
        world.step();
        // Drawn after the step, to match the draw the component made during it.
        const float strength = same.range(0.0f, flag.limit);
        const double t = world.time().time;
        const platform::Vec3 expected =
            platform::Vec3(2, 0, static_cast<float>(std::sin(t * 2))) * strength;
        ASSERT_NEAR(cloth.external_acceleration.x, expected.x, 1e-5) << "frame " << frame;
        ASSERT_EQ(cloth.external_acceleration.y, 0);
        ASSERT_NEAR(cloth.external_acceleration.z, expected.z, 1e-5) << "frame " << frame;
        ASSERT_LE(cloth.external_acceleration.x, 2 * flag.limit);
        // The margin of 0.05 keeps values close to zero from counting as a swing to either side.
        z_below = z_below || expected.z < -0.05f;
        z_above = z_above || expected.z > 0.05f;
    }
    EXPECT_TRUE(z_below && z_above);
    EXPECT_EQ(flag.flag.get(), &cloth);
}

TEST(FlagAnimation, WithoutClothItDoesNothing) {
    TestWorld world;
    auto& flag = world.create_object("Pole").add_component<FlagAnimation>();
    world.step(10);
    // The reference stays empty when the object has no cloth, and nothing is logged about it.
    EXPECT_FALSE(flag.flag);
    EXPECT_TRUE(world.log().lines().empty()) << testing::PrintToString(world.log().lines());
}

}  // namespace
}  // namespace game
