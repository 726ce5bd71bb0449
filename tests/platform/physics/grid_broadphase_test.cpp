// The broadphase's grids against a plain search of every object: after any mix of moves, jumps,
// arrivals and departures, of objects from a pebble to a whole ground, the pairs it keeps, the
// boxes it finds and the objects a ray or a swept box meets must be exactly the ones a search of
// all of them finds.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/internal/grid_broadphase.h"
#include "tests/support/named_case.h"

namespace {

using platform::physics_detail::GridBroadphase;

constexpr btScalar kMargin = GridBroadphase::kMargin;
constexpr short kMoving = btBroadphaseProxy::DefaultFilter;
constexpr short kStatic = btBroadphaseProxy::StaticFilter;

struct Thing {
    btBroadphaseProxy* proxy = nullptr;
    btVector3 lo, hi;            // its bounds
    btVector3 kept_lo, kept_hi;  // the box the broadphase keeps: widened when the bounds leave it
    short group = kMoving;
};

bool overlaps(const btVector3& a0, const btVector3& a1, const btVector3& b0, const btVector3& b1) {
    for (int i = 0; i < 3; ++i)
        if (!(a0[i] <= b1[i] && a1[i] >= b0[i])) return false;
    return true;
}

bool collide(const Thing& a, const Thing& b) {
    const short mask_a = a.group == kStatic ? short(kMoving) : short(-1);
    const short mask_b = b.group == kStatic ? short(kMoving) : short(-1);
    return (a.group & mask_b) && (b.group & mask_a);
}

struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    GridBroadphase grid;
    std::vector<std::unique_ptr<Thing>> things;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    Thing& add(const btVector3& lo, const btVector3& hi, short group) {
        auto t = std::make_unique<Thing>();
        objects.push_back(std::make_unique<btCollisionObject>());
        t->lo = t->kept_lo = lo;
        t->hi = t->kept_hi = hi;
        t->kept_lo -= btVector3(kMargin, kMargin, kMargin);
        t->kept_hi += btVector3(kMargin, kMargin, kMargin);
        t->group = group;
        t->proxy = grid.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, objects.back().get(), group,
                                    group == kStatic ? kMoving : -1, &dispatcher);
        things.push_back(std::move(t));
        return *things.back();
    }

    void move(Thing& t, const btVector3& lo, const btVector3& hi) {
        t.lo = lo;
        t.hi = hi;
        bool inside = true;
        for (int i = 0; i < 3; ++i) inside = inside && t.kept_lo[i] <= lo[i] && hi[i] <= t.kept_hi[i];
        if (!inside) {
            t.kept_lo = lo - btVector3(kMargin, kMargin, kMargin);
            t.kept_hi = hi + btVector3(kMargin, kMargin, kMargin);
        }
        grid.setAabb(t.proxy, lo, hi, &dispatcher);
    }

    void remove(std::size_t i) {
        grid.getOverlappingPairCache()->cleanProxyFromPairs(things[i]->proxy, &dispatcher);
        grid.destroyProxy(things[i]->proxy, &dispatcher);
        things.erase(things.begin() + static_cast<long>(i));
    }

    std::set<std::pair<const void*, const void*>> pairs() {
        std::set<std::pair<const void*, const void*>> out;
        btOverlappingPairCache& cache = *grid.getOverlappingPairCache();
        for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& p = cache.getOverlappingPairArray()[i];
            out.insert(std::minmax<const void*>(p.m_pProxy0, p.m_pProxy1));
        }
        return out;
    }

    std::set<std::pair<const void*, const void*>> expected_pairs() const {
        std::set<std::pair<const void*, const void*>> out;
        for (std::size_t i = 0; i < things.size(); ++i)
            for (std::size_t j = i + 1; j < things.size(); ++j) {
                const Thing& a = *things[i];
                const Thing& b = *things[j];
                if (collide(a, b) && overlaps(a.kept_lo, a.kept_hi, b.kept_lo, b.kept_hi))
                    out.insert(std::minmax<const void*>(a.proxy, b.proxy));
            }
        return out;
    }

    std::set<const void*> found_in(const btVector3& lo, const btVector3& hi) {
        struct Collect : btBroadphaseAabbCallback {
            std::set<const void*> found;
            bool process(const btBroadphaseProxy* p) override {
                EXPECT_TRUE(found.insert(p).second) << "met twice";
                return true;
            }
        } collect;
        grid.aabbTest(lo, hi, collect);
        return collect.found;
    }

    std::set<const void*> expected_in(const btVector3& lo, const btVector3& hi) const {
        std::set<const void*> out;
        for (const auto& t : things)
            if (overlaps(t->kept_lo, t->kept_hi, lo, hi)) out.insert(t->proxy);
        return out;
    }

    struct Ray : btBroadphaseRayCallback {
        std::set<const void*> met;
        Ray(const btVector3& from, const btVector3& to) {
            btVector3 dir = to - from;
            m_lambda_max = dir.length();
            if (m_lambda_max > 0) dir /= m_lambda_max;
            for (int i = 0; i < 3; ++i)
                m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            for (int i = 0; i < 3; ++i) m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        bool process(const btBroadphaseProxy* p) override {
            EXPECT_TRUE(met.insert(p).second) << "met twice";
            return true;
        }
    };

    // What a ray (a box swept from `from` to `to` when `lo`, `hi` are its bounds) meets.
    std::set<const void*> met_by(const btVector3& from, const btVector3& to, const btVector3& lo,
                                 const btVector3& hi) {
        Ray ray(from, to);
        grid.rayTest(from, to, ray, lo, hi);
        return ray.met;
    }

    std::set<const void*> expected_met(const btVector3& from, const btVector3& to,
                                       const btVector3& lo, const btVector3& hi) const {
        Ray ray(from, to);
        std::set<const void*> out;
        for (const auto& t : things) {
            const btVector3 bounds[2] = {t->kept_lo - hi, t->kept_hi - lo};
            btScalar enter = 0;
            if (btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, enter, 0,
                           ray.m_lambda_max))
                out.insert(t->proxy);
        }
        return out;
    }
};

btVector3 around(const btVector3& c, const btVector3& half, btVector3& hi) {
    hi = c + half;
    return c - half;
}

struct Crowd : testing_support::NamedCase {
    int count;
    float area;        // the things start in a square this wide
    float sizes[3];    // edge lengths they are drawn from
    float walk;        // most a thing moves in one step, along each axis
    float jump_share;  // share of moves that are jumps across the area
    int wide;          // things wider than any grid (grounds)
};

class PhysicsGridBroadphase : public testing::TestWithParam<Crowd> {};

// Moves, jumps, arrivals and departures; after each round the pairs, some box queries and some
// rays are held against a search of every thing.
TEST_P(PhysicsGridBroadphase, FindsWhatASearchOfEveryObjectFinds) {
    const Crowd& c = GetParam();
    Scene s;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> in_area(-c.area / 2, c.area / 2);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::uniform_int_distribution<int> size_pick(0, 2);
    auto spawn = [&](short group) {
        const float size = c.sizes[size_pick(random)];
        const btVector3 half(size / 2, size / 4, size / 2);
        btVector3 hi;
        const btVector3 lo =
            around(btVector3(in_area(random), unit(random) * 2, in_area(random)), half, hi);
        s.add(lo, hi, group);
    };
    for (int i = 0; i < c.wide; ++i)
        s.add(btVector3(-1e5f, -1 - static_cast<float>(i), -1e5f),
              btVector3(1e5f, -static_cast<float>(i), 1e5f), kStatic);
    for (int i = 0; i < c.count; ++i) spawn(i % 4 == 0 ? kStatic : kMoving);

    for (int round = 0; round < 60; ++round) {
        for (std::size_t i = 0; i < s.things.size(); ++i) {
            Thing& t = *s.things[i];
            if (t.group == kStatic) continue;
            btVector3 centre = (t.lo + t.hi) * btScalar(0.5), half = (t.hi - t.lo) * btScalar(0.5);
            if (unit(random) * 0.5f + 0.5f < c.jump_share)
                centre = btVector3(in_area(random), centre.y(), in_area(random));
            else
                centre += btVector3(unit(random), unit(random) * 0.2f, unit(random)) * c.walk;
            // Now and then a thing takes another size, moving it to another grid.
            if ((static_cast<int>(i) + round) % 7 == 0 && half.x() < 1e4f) {
                const float size = c.sizes[size_pick(random)];
                half = btVector3(size / 2, size / 4, size / 2);
            }
            btVector3 hi;
            const btVector3 lo = around(centre, half, hi);
            s.move(t, lo, hi);
        }
        // A few leave and as many arrive.
        for (int k = 0; k < c.count / 20 + 1; ++k) {
            const auto i = static_cast<std::size_t>(c.wide) +
                           static_cast<std::size_t>(random() % (s.things.size() - c.wide));
            s.remove(i);
            spawn(k % 3 == 0 ? kStatic : kMoving);
        }
        ASSERT_EQ(s.pairs(), s.expected_pairs()) << "round " << round;
        for (int q = 0; q < 5; ++q) {
            btVector3 hi;
            const btVector3 lo = around(btVector3(in_area(random), 0, in_area(random)),
                                        btVector3(3, 3, 3) * (1 + unit(random)), hi);
            ASSERT_EQ(s.found_in(lo, hi), s.expected_in(lo, hi)) << "round " << round;
            const btVector3 from(in_area(random), unit(random) * 3, in_area(random));
            const btVector3 to(in_area(random), unit(random) * 3, in_area(random));
            const btVector3 none(0, 0, 0), swept(0.4f, 0.4f, 0.4f);
            ASSERT_EQ(s.met_by(from, to, none, none), s.expected_met(from, to, none, none))
                << "round " << round;
            ASSERT_EQ(s.met_by(from, to, -swept * 10, swept * 10),
                      s.expected_met(from, to, -swept * 10, swept * 10))
                << "round " << round;
        }
    }
    // Everything gone, the grids start again empty.
    while (!s.things.empty()) s.remove(s.things.size() - 1);
    EXPECT_EQ(s.grid.getOverlappingPairCache()->getNumOverlappingPairs(), 0);
    s.grid.resetPool(&s.dispatcher);
    EXPECT_EQ(s.grid.cell_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, PhysicsGridBroadphase,
    testing::Values(
        // Crates packed close, a few nudged each step, with the ground under them.
        Crowd{{"CratesOnAGround"}, 300, 40, {1, 1, 1.2f}, 0.03f, 0, 1},
        // Walkers and cars crossing cells every few steps.
        Crowd{{"TrafficAndWalkers"}, 250, 200, {0.6f, 4.5f, 2.2f}, 1.5f, 0, 1},
        // Every size from a pebble to a block, some jumping across the level.
        Crowd{{"MixedSizesJumping"}, 200, 600, {0.01f, 30, 300}, 4, 0.1f, 2},
        // Few things, most of them wider than the finer grids, changing size as they go.
        Crowd{{"LargeAndFew"}, 40, 5000, {5000, 17000, 3.99f}, 500, 0.3f, 0}),
    testing_support::case_name);

// Rays along the grids' own lines and through their corners, straight down, of no length and
// kilometres long, meet what a search of every object meets.
TEST(PhysicsGridBroadphaseRays, MeetWhatASearchMeetsAlongEdgesAndCorners) {
    Scene s;
    for (int x = -10; x <= 10; ++x)
        for (int z = -10; z <= 10; ++z) {
            // Boxes just inside and astride the finest cells' edges (4 m apart).
            const btVector3 c(static_cast<float>(x) * 4, 0, static_cast<float>(z) * 4);
            s.add(c - btVector3(0.3f, 0.5f, 0.3f), c + btVector3(0.3f, 0.5f, 0.3f), kStatic);
        }
    s.add(btVector3(-4000, -2, -4000), btVector3(4000, -1, 4000), kStatic);  // a runway
    const btVector3 none(0, 0, 0);
    const std::pair<btVector3, btVector3> rays[] = {
        {{-40, 0, -40}, {40, 0, 40}},    // through every corner of the diagonal
        {{-40, 0, 40}, {40, 0, -40}},    // the other diagonal
        {{-40, 0, 0}, {40, 0, 0}},       // along a row of cell edges
        {{0, 0, -40}, {0, 0, 40}},       // along a column of them
        {{8, 30, 8}, {8, -30, 8}},       // straight down onto a box and the runway
        {{5, 0, 5}, {5, 0, 5}},          // no length
        {{-3000, -1.5f, 7}, {3000, -1.5f, -9}},  // kilometres, inside the runway
        {{-1e4f, 0, 0}, {1e4f, 0, 0}},   // from beyond everything to beyond everything
    };
    for (const auto& [from, to] : rays) {
        EXPECT_EQ(s.met_by(from, to, none, none), s.expected_met(from, to, none, none))
            << from.x() << "," << from.z() << " to " << to.x() << "," << to.z();
        const btVector3 swept(2.5f, 0.5f, 2.5f);
        EXPECT_EQ(s.met_by(from, to, -swept, swept), s.expected_met(from, to, -swept, swept))
            << "swept " << from.x() << "," << from.z() << " to " << to.x() << "," << to.z();
    }
}

// A thing whose bounds are not numbers (a body gone wild) meets nothing and leaves cleanly; the
// rest go on as before.
TEST(PhysicsGridBroadphaseRays, BoundsThatAreNotNumbersMeetNothing) {
    Scene s;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Thing& a = s.add(btVector3(0, 0, 0), btVector3(1, 1, 1), kMoving);
    s.add(btVector3(0.5f, 0.5f, 0.5f), btVector3(2, 2, 2), kMoving);
    ASSERT_EQ(s.pairs().size(), 1u);
    s.grid.setAabb(a.proxy, btVector3(nan, nan, nan), btVector3(nan, nan, nan), &s.dispatcher);
    EXPECT_TRUE(s.pairs().empty());
    EXPECT_EQ(s.found_in(btVector3(-1, -1, -1), btVector3(3, 3, 3)).size(), 1u);
    const btVector3 none(0, 0, 0);
    EXPECT_EQ(s.met_by(btVector3(nan, 0, 0), btVector3(1, 1, 1), none, none).size(), 0u);
    s.remove(0);
    s.move(*s.things[0], btVector3(0, 0, 0), btVector3(1, 1, 1));
    EXPECT_TRUE(s.pairs().empty());
}

}  // namespace
