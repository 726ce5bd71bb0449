/*
 * Checks the world's clocks: the scaled delta with its cap, the real clock beside it, and the
 * number of fixed steps that come out of scaled time. Frames of known length are stepped and the
 * results read from time() or counted in a recorder's journal.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace {

using testing_support::TestWorld;

int count(const std::vector<std::string>& j, const std::string& e) {
    return static_cast<int>(std::count(j.begin(), j.end(), e));
}

TEST(Time, DeltaIsCappedAndScaledWhileRealTimeRunsOn) {
    TestWorld world;
    world.step(1, 1.0);  // a one-second hitch
    EXPECT_NEAR(world.time().delta, 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(world.time().unscaled_delta, 1.0, 1e-12);
    EXPECT_NEAR(world.time().realtime, 1.0, 1e-12);
    world.set_time_scale(0.5);
    world.step(1, 0.1);
    EXPECT_NEAR(world.time().delta, 0.05, 1e-12);
    // Scaled time adds up the capped deltas: 1/3 from the hitch and 0.1 * 0.5 = 0.05, not 1.05.
    EXPECT_NEAR(world.time().time, 1.0 / 3.0 + 0.05, 1e-12);
    EXPECT_EQ(world.time().frame_count, 2u);
}

TEST(Time, FixedStepsFollowTheScaledClockAndStopAtScaleZero) {
    std::vector<std::string> journal;  // outlives the world, which records into it as it shuts down
    TestWorld world;
    testing_support::add_recorder(world.create_object("o"), "R", journal);
    world.step(60);  // one second: 50 steps of 0.02 s
    EXPECT_EQ(count(journal, "fixed:R"), 50);
    journal.clear();
    world.set_time_scale(0);
    world.step(30);
    EXPECT_EQ(count(journal, "fixed:R"), 0);
    EXPECT_EQ(count(journal, "update:R"), 30);
    world.set_time_scale(0.5);
    journal.clear();
    world.step(60);
    // Sixty frames at half speed make 0.5 s of scaled time, which holds 25 steps of 0.02 s.
    EXPECT_EQ(count(journal, "fixed:R"), 25);
}

}  // namespace
