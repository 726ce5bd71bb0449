// A flickering picture: a draw of 1 in a physics step blinks it out one second later, any other
// draw lights it again at once.
#include "ui/jerky_animation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/image.h"
#include "platform/util/random.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using platform::GameObject;
using testing_support::TestWorld;

// Frames of one fixed step each, so frame n makes the n-th draw of the engine's generator.
constexpr double kStep = platform::Time::kFixedDelta;
constexpr int kDelayFrames = 50;  // one second of steps

TEST(JerkyAnimation, BlinksOutOneSecondAfterADrawOfOneAndComesBackOnTheNextOtherDraw) {
    TestWorld world;
    GameObject& logo = world.create_object("Logo");
    auto& image = logo.add_component<platform::Image>();
    auto& jerky = logo.add_component<JerkyAnimation>();
    platform::Random same(world.config().seed);

    std::vector<int> draws{0};  // draws[n] is frame n's
    auto one_between = [&](int first, int last) {
        for (int n = std::max(1, first); n <= last; ++n)
            if (draws[static_cast<std::size_t>(n)] == 1) return true;
        return false;
    };
    int off_frames = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        world.step(1, kStep);
        draws.push_back(same.range(1, 10));
        const int draw = draws.back();
        if (draw == 1) {
            EXPECT_TRUE(jerky.is_invoking("disableImg")) << "frame " << frame;
        }
        // Scaled time is summed step by step, so a blink-out may land a frame either side.
        const bool blink_due = one_between(frame - kDelayFrames - 1, frame - kDelayFrames + 1);
        if (draw != 1 && !blink_due) {
            EXPECT_TRUE(image.enabled()) << "frame " << frame;
        }
        if (!image.enabled()) {
            ++off_frames;
            // Off only through a blink-out, and only as long as further draws of 1 keep it off.
            EXPECT_TRUE(one_between(frame - kDelayFrames - 10, frame - kDelayFrames + 1))
                << "frame " << frame;
        }
    }
    EXPECT_GT(off_frames, 0);
    EXPECT_EQ(jerky.img.get(), &image);
}

TEST(JerkyAnimation, WithoutAnImageOnItsObjectNothingHappens) {
    TestWorld world;
    auto& elsewhere = world.create_object("Elsewhere").add_component<platform::Image>();
    auto& jerky = world.create_object("Bare").add_component<JerkyAnimation>();
    jerky.img = elsewhere;  // the first frame takes the object's own image, here none
    elsewhere.set_enabled(false);

    world.step(300, kStep);
    EXPECT_FALSE(jerky.img);
    EXPECT_FALSE(elsewhere.enabled());
    EXPECT_FALSE(jerky.is_invoking("disableImg"));
    EXPECT_TRUE(world.log().lines().empty()) << testing::PrintToString(world.log().lines());
}

}  // namespace
}  // namespace game
