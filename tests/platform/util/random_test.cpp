/*
 * Checks that a seed fully determines the draws and that the integer, unit and float mappings keep
 * to their bounds. Results depend on how many draws came before, so the order of calls within a
 * test is part of what it checks. Each test builds its own generators from fixed seeds, which
 * keeps the statistical checks repeatable and the tests independent of each other.
 */
#include "platform/util/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace platform {
namespace {

// A mixed run of draws, so a change in any of the three mappings shows.
std::vector<double> draws(Random& random) {
    // A double holds these ints and floats exactly, so comparing two of these vectors compares the
    // draws without rounding.
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(random.range(0, 1000));
        out.push_back(random.value());
        out.push_back(random.range(-5.0f, 5.0f));
    }
    return out;
}

TEST(Random, ASeedGivesTheSameDrawsEveryTime) {
    Random a(7);
    Random b(7);
    EXPECT_EQ(draws(a), draws(b));

    // Each call takes 150 draws, so this batch holds numbers 151 to 300 of the sequence. After
    // reseeding, one batch has to be thrown away before the next can match it.
    const std::vector<double> first = draws(a);
    a.seed(7);
    draws(a);
    EXPECT_EQ(draws(a), first) << "seed() restarts the sequence";

    Random other(8);
    // The generator has already moved on, so it goes back to its start; otherwise the two runs
    // could differ merely by position.
    b.seed(7);
    EXPECT_NE(draws(other), draws(b));
}

// Pinned values: a run recorded with --seed must replay identically on every platform and
// library, which the standard distributions would not guarantee.
TEST(Random, DrawsForAKnownSeedArePinned) {
    // The values belong to this exact order of calls: adding, dropping or swapping a draw changes
    // what the later lines see.
    Random random(12345);
    EXPECT_EQ(random.range(0, 1000), 929);
    EXPECT_EQ(random.range(0, 1000), 890);
    EXPECT_EQ(random.range(0, 1000), 316);
    EXPECT_EQ(random.range(0, 1000), 130);
    EXPECT_FLOAT_EQ(random.value(), 0.183918789f);
    EXPECT_FLOAT_EQ(random.value(), 0.0397594608f);
    EXPECT_FLOAT_EQ(random.value(), 0.204560235f);
    EXPECT_FLOAT_EQ(random.range(-5.0f, 5.0f), 3.26436162f);
    EXPECT_FLOAT_EQ(random.range(-5.0f, 5.0f), 0.677250385f);
}

TEST(Random, IntegerRangeExcludesTheUpperBoundAndCoversTheRest) {
    Random random(1);
    std::map<int, int> counts;
    constexpr int kDraws = 70000;
    for (int i = 0; i < kDraws; ++i) ++counts[random.range(-3, 4)];
    ASSERT_EQ(counts.size(), 7u);
    EXPECT_EQ(counts.begin()->first, -3);
    EXPECT_EQ(counts.rbegin()->first, 3);
    for (const auto& [value, count] : counts) {
        // Seven values share 70000 draws, so each is expected 10000 times, give or take 1000. That
        // is over ten standard deviations, so an even spread passes easily while a skewed mapping
        // does not.
        EXPECT_NEAR(count, kDraws / 7, kDraws / 70) << "value " << value;
    }
}

TEST(Random, IntegerRangeEdges) {
    Random random(2);
    // An empty or reversed interval gives back its first argument.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
    EXPECT_EQ(random.range(INT_MAX, INT_MIN), INT_MAX);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(random.range(0, 1), 0);
        EXPECT_EQ(random.range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
        // The width of this interval is 2^32 - 1, which overflows a signed int if computed as one.
        const int wide = random.range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        negative |= wide < 0;
        positive |= wide > 0;
    }
    EXPECT_TRUE(negative && positive) << "the full span is reached on both sides";
}

TEST(Random, FloatDrawsStayWithinBothEnds) {
    Random random(3);
    // Both start at the opposite end, so the first draw replaces them.
    float low = 1, high = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);

        const float r = random.range(2.0f, 5.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 5.0f);
        const float reversed = random.range(5.0f, 2.0f);
        ASSERT_GE(reversed, 2.0f);
        ASSERT_LE(reversed, 5.0f);
        // The difference of these ends exceeds FLT_MAX, so computing it in float would give
        // infinity. A NaN would fail both comparisons.
        const float huge = random.range(-FLT_MAX, FLT_MAX);
        ASSERT_GE(huge, -FLT_MAX) << "no overflow to infinity or NaN";
        ASSERT_LE(huge, FLT_MAX);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_EQ(random.range(1.5f, 1.5f), 1.5f);
    // A range narrower than the float grid near it still returns one of its ends.
    const float tiny = random.range(1.0f, std::nextafter(1.0f, 2.0f));
    EXPECT_TRUE(tiny == 1.0f || tiny == std::nextafter(1.0f, 2.0f));
}

}  // namespace
}  // namespace platform
