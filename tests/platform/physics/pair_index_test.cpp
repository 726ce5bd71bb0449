#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include "platform/physics/contact_tracker.h"

namespace {

using platform::physics_detail::PairIndex;

// Pairs come and go by the thousand as a pile settles; after any mix of inserts and erases the
// index must find exactly the pairs still there. Few distinct serials crowd the table, so runs of
// probes wrap round its end and erasing from their middle has to close the hole.
TEST(PairIndex, FindsExactlyThePairsLeftAfterAnyMixOfInsertsAndErases) {
    PairIndex index;
    std::map<std::pair<uint64_t, uint64_t>, uint32_t> expected;
    std::mt19937 random(7);
    std::uniform_int_distribution<uint64_t> serial(1, 90);
    uint32_t next_slot = 0;
    for (int round = 0; round < 20000; ++round) {
        const uint64_t a = serial(random) << 32 | 1, b = serial(random) << 32 | 2;
        const auto key = std::make_pair(a, b);
        if (const auto it = expected.find(key); it != expected.end()) {
            index.erase(a, b);
            expected.erase(it);
        } else {
            index.insert(a, b, next_slot);
            expected[key] = next_slot++;
        }
        if (round % 500 == 0 || round > 19900)
            for (uint64_t x = 1; x <= 90; ++x)
                for (uint64_t y = 1; y <= 90; ++y) {
                    const auto it = expected.find({x << 32 | 1, y << 32 | 2});
                    ASSERT_EQ(index.find(x << 32 | 1, y << 32 | 2),
                              it == expected.end() ? PairIndex::kNone : it->second)
                        << "round " << round;
                }
    }
    index.erase(91ull << 32, 1);  // not there: nothing changes
    for (const auto& [key, slot] : expected) EXPECT_EQ(index.find(key.first, key.second), slot);
    index.clear();
    for (const auto& [key, slot] : expected)
        EXPECT_EQ(index.find(key.first, key.second), PairIndex::kNone);
}

}  // namespace
