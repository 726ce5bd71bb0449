// The loading icon and the menu planet turn by a fixed step per frame, whatever the frame time.
#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "tests/support/test_world.h"
#include "ui/planet_rotate.h"
#include "ui/rotate_loading.h"

namespace game {
namespace {

using platform::Vec3;
using testing_support::TestWorld;

// Turns an object for a set number of frames and compares its local Euler angles with the product
// of step and frame count. The cases vary the frame time on purpose, since it must not affect the
// result. Angles are compared axis by axis within a thousandth of a degree, as they come back from
// a rotation with rounding.
void expect_euler_near(const Vec3& actual, const Vec3& expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3) << "axis " << i;
}

TEST(RotateLoading, TurnsSpeedOver75DegreesAboutItsOwnZEachFrame) {
    struct Case {
        float speed;
        double frame_time;
        int frames;
        float degrees;
    };
    // A speed of 150 gives 150 / 75 = 2 degrees a frame, so 3 frames make 6 at either frame time.
    // A speed of -37.5 gives -0.5 a frame, and 4 frames make -2, which reads back as 358.
    for (const Case& c : {Case{150, 1.0 / 60, 3, 6}, Case{150, 1.0 / 15, 3, 6},
                          Case{75, 1.0 / 120, 10, 10}, Case{-37.5f, 1.0 / 60, 4, 358}}) {
        TestWorld world;
        platform::GameObject& icon = world.create_object("Spinner");
        icon.transform().set_local_euler_angles(
            Vec3(0, 90, 0));  // turns about its own z, not the world's
        icon.add_component<RotateLoading>().speed = c.speed;
        world.step(c.frames, c.frame_time);
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", frame " << c.frame_time);
        expect_euler_near(icon.transform().local_euler_angles(), Vec3(0, 90, c.degrees));
    }
}

TEST(planetRotate, TurnsEachFactorTimesSpeedAboutItsOwnAxesEachFrame) {
    struct Case {
        int z;
        float y, x, speed;
        double frame_time;
        int frames;
        Vec3 euler;
    };
    // A factor of 10 at speed 0.1 turns 1 degree a frame, 5 degrees in 5 frames. The first three
    // cases turn about a single axis, where the steps simply add up. The last mixes all three and
    // runs for one frame only, because turns about several axes do not add up axis by axis.
    for (const Case& c : {Case{0, 0, 10, 0.1f, 1.0 / 60, 5, Vec3(5, 0, 0)},
                          Case{0, 4, 0, 0.5f, 1.0 / 20, 5, Vec3(0, 10, 0)},
                          Case{3, 0, 0, 0.5f, 1.0 / 90, 10, Vec3(0, 0, 15)},
                          Case{3, 2, 1, 0.5f, 1.0 / 60, 1, Vec3(0.5f, 1, 1.5f)}}) {
        TestWorld world;
        platform::GameObject& planet = world.create_object("Planet");
        auto& rotate = planet.add_component<planetRotate>();
        rotate.rotateFactorZ = c.z;
        rotate.rotateFactorY = c.y;
        rotate.rotateFactorX = c.x;
        rotate.speed = c.speed;
        world.step(c.frames, c.frame_time);
        SCOPED_TRACE(testing::Message() << "factors " << c.x << "," << c.y << "," << c.z);
        expect_euler_near(planet.transform().local_euler_angles(), c.euler);
    }
}

}  // namespace
}  // namespace game
