/*
 * Checks that a pool id stops working once its slot is released, even after the slot is reused. An
 * id pairs an index with a generation, and both must match for it to be valid, found or released.
 */
#include "platform/id_pool.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(IdPool, IndicesStartAtOneAndAReleasedSlotComesBackWithANewGeneration) {
    IdPool<int> pool;
    EXPECT_FALSE(pool.valid(PoolId{})) << "zero is null";
    const PoolId a = pool.acquire();
    const PoolId b = pool.acquire();
    EXPECT_EQ(a.index, 1u);
    EXPECT_EQ(b.index, 2u);
    *pool.find(a) = 7;

    ASSERT_TRUE(pool.release(a));
    EXPECT_FALSE(pool.valid(a));
    EXPECT_EQ(pool.find(a), nullptr);
    EXPECT_FALSE(pool.release(a)) << "a stale id releases nothing";

    const PoolId c = pool.acquire();
    EXPECT_EQ(c.index, a.index) << "the freed slot is reused";
    // The index is the same, so the difference must lie in the generation.
    EXPECT_NE(c, a);
    EXPECT_FALSE(pool.valid(a)) << "the new occupant never revives the old id";
    EXPECT_TRUE(pool.valid(c));
    EXPECT_TRUE(pool.valid(b));
}

TEST(IdPool, RefusesIdsItNeverHandedOut) {
    IdPool<int> pool;
    const PoolId a = pool.acquire();
    // Forged ids: a generation not yet reached, an index not yet handed out, and the null index
    // with a real generation.
    for (const PoolId id : {PoolId{a.index, a.generation + 1}, PoolId{a.index + 1, a.generation},
                            PoolId{0, a.generation}}) {
        SCOPED_TRACE(testing::Message() << id.index << "/" << id.generation);
        EXPECT_FALSE(pool.valid(id));
        EXPECT_FALSE(pool.release(id));
    }
    EXPECT_TRUE(pool.valid(a));
}

}  // namespace
}  // namespace platform
