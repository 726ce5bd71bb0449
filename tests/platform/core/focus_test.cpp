// The window losing focus: pending preference writes reach the disk at once, every clock stops,
// the mixer falls silent, and the next frame (only that one) tells the components.
#include <gtest/gtest.h>

#include "platform/prefs/preferences.h"
#include "tests/platform/prefs/prefs_test_support.h"
#include "tests/support/test_world.h"

namespace {

class WorldFocus : public prefs_test::PrefsFolder {};

TEST_F(WorldFocus, ALossSavesStopsTheClocksAndIsReportedOnce) {
    testing_support::TestWorld world({.data_dir = dir});
    world.step(3);
    const platform::Time before = world.time();

    world.prefs().set_int("GetCoins", 1200);  // written between frames: still pending
    world.set_focus(false);
    EXPECT_FALSE(world.has_focus());
    {
        // A second reader of the file sees the write: the loss committed it.
        platform::Log log;
        platform::Preferences other(dir, log);
        EXPECT_EQ(other.get_int("GetCoins", 0), 1200);
    }

    world.step();
    EXPECT_TRUE(world.focus_lost_this_frame());
    world.step(30);
    EXPECT_FALSE(world.focus_lost_this_frame()) << "told once";
    EXPECT_EQ(world.time().realtime, before.realtime);
    EXPECT_EQ(world.time().time, before.time);
    EXPECT_EQ(world.time().fixed_time, before.fixed_time);
    EXPECT_EQ(world.time().frame_count, before.frame_count + 31) << "frames still run, taking no time";

    world.set_focus(true);
    world.step();
    EXPECT_FALSE(world.focus_lost_this_frame());
    EXPECT_GT(world.time().realtime, before.realtime);
}

}  // namespace
