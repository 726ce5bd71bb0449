// Dents: which impacts dent, how far vertices move, the limit, the repair, which meshes are left
// alone, meshes shared between vehicles, and the fast dent against the plain one.
#include "vehicles/enemy_damage.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_primitives.h"
#include "tests/support/reference_dent.h"
#include "tests/support/test_world.h"

namespace {

using platform::GameObject;
using platform::Mesh;
using platform::MeshFilter;
using platform::Vec3;

// Builds vehicles with one body mesh and feeds them made-up collisions. The list of meshes that
// can be dented is ready only after a step, so tests set up the vehicle, step the world, and then
// call impact.
class EnemyDamageTest : public ::testing::Test {
protected:
    // A vehicle at the origin, facing +z, with a body mesh on a child.
    game::EnemyDamage& vehicle(Mesh body) {
        GameObject& car = world.create_object("car");
        auto& damage = car.add_component<game::EnemyDamage>();
        damage.useDamage = true;
        // No random jitter by default, so that the expected positions can be worked out exactly.
        damage.randomizeVertices = 0;
        GameObject& shell = world.create_object("Body", &car.transform());
        shell.add_component<MeshFilter>().set_mesh(std::move(body));
        return damage;
    }
    // Three vertices on the x axis: at the contact point, halfway out and exactly one radius out.
    static Mesh three_points() {
        Mesh m;
        m.set_vertices(std::vector<Vec3>{{0, 0, 0}, {0.25f, 0, 0}, {0.5f, 0, 0}});
        return m;
    }
    // Returns the live vertices and not a copy, so a test that compares before and after must copy
    // them first. The mesh is looked up on each call because a dent can replace a shared mesh with
    // the vehicle's own. Valid only after a step has filled the list.
    static const std::vector<Vec3>& vertices_of(const game::EnemyDamage& d, std::size_t i = 0) {
        return d.deformableMeshFilters[i]->shared_mesh->vertices();
    }
    // An impact with this velocity (the other body's minus the vehicle's), first normal and points.
    void impact(game::EnemyDamage& d, const Vec3& velocity, const Vec3& normal,
                std::vector<Vec3> points) {
        // The points all get the same normal. The list lives until the handler returns, so the
        // collision can refer to it during the call.
        std::vector<platform::ContactPoint> contacts;
        for (const Vec3& p : points) contacts.push_back({p, normal, 0});
        d.on_collision_enter(
            platform::Collision{*wall, wall->game_object(), nullptr, velocity, contacts});
    }

    testing_support::TestWorld world;
    // Taken from world while the fixture is being built, so it has to be declared after it.
    platform::BoxCollider* wall =
        &world.create_object("wall").add_component<platform::BoxCollider>();
};

TEST_F(EnemyDamageTest, OnlyHardSideAndEndBlowsDent) {
    struct Case {
        const char* what;
        Vec3 velocity, normal;
        bool dents;
    };
    // What counts is the size of the velocity along the normal, whatever its sign, and the limit
    // lies between 4.9 and 6. The glancing blow is fast but has only 20 * cos(80°) = 3.47 along
    // the normal.
    const Case cases[] = {
        {"4.9 m/s along a side normal", {4.9f, 0, 0}, {1, 0, 0}, false},
        {"6 m/s along a side normal", {6, 0, 0}, {1, 0, 0}, true},
        {"6 m/s along an end normal", {0, 0, -6}, {0, 0, 1}, true},
        {"a normal along the up axis, however fast", {0, 40, 0}, {0, 1, 0}, false},
        {"a normal along the up axis, sliding sideways", {40, 0, 0}, {0, 1, 0}, false},
        {"fast but glancing: 20 m/s at 80 degrees off the normal",
         {3.47f, 0, 19.7f},
         {1, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an undented vehicle of its own, which is destroyed at the end of the turn
        // so that no dent carries over.
        game::EnemyDamage& d = vehicle(platform::make_box(Vec3(2, 1, 4), 4));
        world.step();
        const std::vector<Vec3> before = vertices_of(d);
        // One point lies on the side face at x = 1 and one on the end face at z = 2, so both kinds
        // of normal have a contact on the surface.
        impact(d, c.velocity, c.normal, {{1, 0, 0}, {0, 0, 2}});
        EXPECT_EQ(vertices_of(d) != before, c.dents);
        // A dent wakes the vehicle, while a blow that is ignored must leave it asleep.
        EXPECT_EQ(d.sleep, !c.dents);
        world.destroy(d.game_object());
    }
}

TEST_F(EnemyDamageTest, VerticesMoveByTheImpactFadingToNothingAtTheRadius) {
    game::EnemyDamage& d = vehicle(three_points());
    d.game_object().transform().set_euler_angles(Vec3(0, 90, 0));  // facing +x
    world.step();
    // 6 m/s straight into the vehicle's right side (its local +x is world -z now).
    impact(d, Vec3(0, 0, 6), Vec3(0, 0, 1), {Vec3(0, 0, 0)});
    const Vec3 along = Vec3(6, 0, 0) * (1.0f / 50);  // the impact in the vehicle's frame, scaled
    // The world velocity (0, 0, 6) is (-6, 0, 0) in the turned vehicle's frame, and a fiftieth of
    // it is -0.12.
    EXPECT_NEAR(d.localVector.x, -along.x, 1e-6f);
    const std::vector<Vec3>& v = vertices_of(d);
    // The contact point, world origin, is at local (0, 0, 0) of the mesh too.
    EXPECT_NEAR(v[0].x, -0.12f, 1e-6f) << "the full impact at the contact point";
    // The fade is linear: at 0.25 of a radius of 0.5 the factor is 0.5, so the vertex moves by
    // 0.06.
    EXPECT_NEAR(v[1].x, 0.25f - 0.06f, 1e-6f) << "half of it halfway out";
    EXPECT_EQ(v[2], Vec3(0.5f, 0, 0)) << "nothing at exactly the radius";
}

TEST_F(EnemyDamageTest, TheLimitHoldsVerticesNearTheirPlaceAndZeroLiftsIt) {
    for (const float limit : {0.5f, 0.0f}) {
        SCOPED_TRACE(limit);
        game::EnemyDamage& d = vehicle(platform::make_box(Vec3(2, 1, 4), 6));
        d.maximumDamage = limit;
        d.randomizeVertices = 1;
        // No corner of the box is as far as 5 from the contact, so each blow reaches the whole
        // body.
        d.damageRadius = 5;
        world.step();
        const std::vector<Vec3> undamaged = vertices_of(d);
        // A speed of 30 gives a push of 0.6. Jitter aside, a vertex at the contact first moves
        // 0.6, then 0.528 because it is by then 0.6 out and the factor is 0.88. After twelve blows
        // it has gone about 3.9, well past both bounds checked below.
        for (int i = 0; i < 12; ++i) impact(d, Vec3(-30, 0, 0), Vec3(1, 0, 0), {{1, 0, 0}});
        float farthest = 0;
        for (std::size_t k = 0; k < undamaged.size(); ++k)
            farthest = std::max(farthest, glm::distance(vertices_of(d)[k], undamaged[k]));
        if (limit > 0)
            EXPECT_LE(farthest, 0.5f + 1e-5f);
        else
            EXPECT_GT(farthest, 3.0f) << "twelve hard blows push on without a limit";
        world.destroy(d.game_object());
    }
}

TEST_F(EnemyDamageTest, WheelsAndHealthPickupsAreNeverDented) {
    game::EnemyDamage& d = vehicle(platform::make_box(Vec3(2, 1, 4), 2));
    GameObject& car = d.game_object();
    // A null parent hangs the part on the car itself, and the position is local to the parent.
    const auto part = [&](const char* name, platform::Transform* parent,
                          const Vec3& at) -> MeshFilter& {
        GameObject& o = world.create_object(name, parent ? parent : &car.transform());
        o.transform().set_local_position(at);
        auto& f = o.add_component<MeshFilter>();
        f.set_mesh(platform::make_box(Vec3(0.6f), 2));
        return f;
    };
    MeshFilter& wheel = part("FrontLeftWheel", nullptr, Vec3(-1, 0, 1.5f));
    MeshFilter& hub = part("Hub", &wheel.transform(), Vec3(0));
    MeshFilter& pickup = part("Pickup", nullptr, Vec3(1, 0, 0));
    pickup.game_object().set_tag("Health");
    // These stand 5 above the car, out of reach of the blow. Their names sound like wheels, but
    // they are not assigned as such, so they still count as meshes that can be dented.
    for (const char* name : {"FrontRight", "RearLeft", "RearRight"})
        part(name, nullptr, Vec3(0, 5, 0));
    // The wheel is assigned and the pickup tagged before the step, because the list of meshes is
    // built during it.
    d.FrontLeftWheelTransform = wheel.game_object();
    d.damageRadius = 2;
    world.step();
    // Seven meshes hang from the car. Without the wheel, the hub below it and the tagged pickup,
    // four are left.
    ASSERT_EQ(d.deformableMeshFilters.size(), 4u)
        << "the body and the three parts not under a wheel";
    const std::vector<Vec3> wheel_before = wheel.shared_mesh->vertices();
    const std::vector<Vec3> hub_before = hub.shared_mesh->vertices();
    const std::vector<Vec3> pickup_before = pickup.shared_mesh->vertices();
    const std::vector<Vec3> body_before = vertices_of(d);
    // The contacts sit right on the wheel and the pickup, so either would be dented if it were not
    // left out.
    impact(d, Vec3(20, 0, 0), Vec3(1, 0, 0), {{-1, 0, 1.5f}, {1, 0, 0}});
    EXPECT_NE(vertices_of(d), body_before);
    EXPECT_EQ(wheel.shared_mesh->vertices(), wheel_before);
    EXPECT_EQ(hub.shared_mesh->vertices(), hub_before);
    EXPECT_EQ(pickup.shared_mesh->vertices(), pickup_before);
}

TEST_F(EnemyDamageTest, DentingOneVehicleLeavesAnotherOfTheSameModelAlone) {
    game::EnemyDamage& first = vehicle(platform::make_box(Vec3(2, 1, 4), 4));
    GameObject& second = world.instantiate(first.game_object());
    auto& other = *second.get_component<game::EnemyDamage>();
    world.step();
    MeshFilter& mine = *first.deformableMeshFilters[0];
    MeshFilter& theirs = *other.deformableMeshFilters[0];
    ASSERT_EQ(mine.shared_mesh, theirs.shared_mesh) << "the clone starts on the same model";
    // A copy is needed here, as a reference would follow the shared mesh if the dent were written
    // into it.
    const std::vector<Vec3> model = theirs.shared_mesh->vertices();
    impact(first, Vec3(12, 0, 0), Vec3(1, 0, 0), {{1, 0, 0}});
    // The dented vehicle must move to a mesh of its own before its vertices change, or the clone
    // would be dented with it.
    EXPECT_NE(mine.shared_mesh, theirs.shared_mesh);
    EXPECT_NE(mine.shared_mesh->vertices(), model);
    EXPECT_EQ(theirs.shared_mesh->vertices(), model);
}

TEST_F(EnemyDamageTest, WithoutJitterTheSameBlowMakesTheSameDentWhateverTheSeed) {
    struct Case {
        float jitter;
        bool same;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.jitter);
        std::vector<std::vector<Vec3>> dents;
        for (uint32_t seed : {1u, 2u}) {
            game::EnemyDamage& d = vehicle(platform::make_box(Vec3(2, 1, 4), 4));
            d.randomizeVertices = c.jitter;
            world.step();
            // Seeded after the step, so that numbers drawn during the step cannot shift the ones
            // the dent uses.
            world.random().seed(seed);
            impact(d, Vec3(9, 0, 0), Vec3(1, 0, 0), {{1, 0, 0.2f}, {1, 0.2f, -0.8f}});
            dents.push_back(vertices_of(d));
            world.destroy(d.game_object());
        }
        // Without jitter the seed must not matter, and with jitter two seeds must give two
        // different dents.
        EXPECT_EQ(dents[0] == dents[1], c.same);
    }
}

TEST_F(EnemyDamageTest, TheFastDentIsThePlainDentVertexForVertex) {
    struct Case {
        const char* what;
        float limit;
        float radius;
    };
    const Case cases[] = {{"with the limit", 0.5f, 0.5f},
                          {"without a limit", 0, 0.5f},
                          {"a wide radius", 0.3f, 1.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::EnemyDamage& d = vehicle(platform::make_sphere(Vec3(2, 1.2f, 4), 40));
        d.randomizeVertices = 1;
        d.maximumDamage = c.limit;
        d.damageRadius = c.radius;
        // A turned, scaled, offset body, so the contact points pass through a real change of frame.
        platform::Transform& shell = d.game_object().transform().child(0);
        shell.set_local_position(Vec3(0.1f, 0.4f, -0.2f));
        shell.set_local_euler_angles(Vec3(5, 20, 0));
        shell.set_local_scale(Vec3(1.1f, 0.9f, 1.0f));
        d.rot = platform::quat_from_euler(Vec3(0, 10, 3));
        world.step();
        const std::vector<Vec3> undamaged = vertices_of(d);
        // Carries the plain result from blow to blow, while undamaged stays fixed as the place
        // from which the limit is measured.
        std::vector<Vec3> expected = undamaged;
        std::vector<std::vector<Vec3>> hits = {
            {{1.1f, 0.4f, 0.3f}, {1.0f, 0.6f, 0.9f}, {0.9f, 0.2f, -0.4f}, {1.2f, 0.5f, 0.0f}},
            {},  // just beyond the deepest dent so far: see below
            {{1.1f, 0.4f, 0.3f}, {-1.0f, 0.4f, 1.5f}, {0.0f, 0.5f, 2.1f}, {1.0f, 0.5f, 0.3f}},
        };
        for (std::size_t i = 0; i < hits.size(); ++i) {
            if (hits[i].empty()) {
                // A blow that reaches a vertex only because an earlier one moved it closer: its
                // undamaged place lies outside the radius of this contact.
                std::size_t deepest = 0;
                for (std::size_t k = 0; k < undamaged.size(); ++k)
                    if (glm::distance(expected[k], undamaged[k]) >
                        glm::distance(expected[deepest], undamaged[deepest]))
                        deepest = k;
                const Vec3 moved = expected[deepest] - undamaged[deepest];
                const float depth = glm::length(moved);
                // The contact lies on the line from the undamaged place through the moved one, a
                // radius less half the depth beyond the latter. With a depth of 0.2 and a radius
                // of 0.5 it is 0.4 from the moved vertex but 0.6 from its old place. A fast dent
                // that picked vertices by their old places would miss this one.
                const Vec3 beyond = shell.transform_point(expected[deepest] +
                                                          moved / depth * (c.radius - depth / 2));
                // Checked in the mesh's frame after going to the world and back, since rounding or
                // the scale could otherwise spoil the setup unnoticed.
                ASSERT_GT(glm::distance(shell.inverse_transform_point(beyond), undamaged[deepest]),
                          c.radius);
                ASSERT_LT(glm::distance(shell.inverse_transform_point(beyond), expected[deepest]),
                          c.radius);
                hits[i] = {beyond, {1.05f, 0.3f, 0.2f}};
            }
            const uint32_t seed = 40 + static_cast<uint32_t>(i);
            world.random().seed(seed);
            impact(d, Vec3(18, 0, 0), Vec3(1, 0, 0), hits[i]);
            std::vector<Vec3> local;
            for (const Vec3& p : hits[i]) local.push_back(shell.inverse_transform_point(p));
            // The same seed as the world's generator was given, so both versions must draw the
            // same numbers in the same order to agree. A fast path that skips or adds a draw would
            // show up as differing vertices.
            platform::Random random(seed);
            // Runs after the impact because it reads the localVector that the impact has just set.
            testing_support::reference_dent(
                expected, undamaged, local,
                {d.localVector, 1, d.damageRadius, d.randomizeVertices, d.maximumDamage, d.rot},
                random);
        }
        ASSERT_EQ(vertices_of(d).size(), expected.size());
        std::size_t moved = 0, differ = 0;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            moved += expected[k] != undamaged[k];
            differ += vertices_of(d)[k] != expected[k];
        }
        // Guards the comparison below, which would also hold if neither version moved anything.
        EXPECT_GT(moved, 50u) << "the blows dent a fair patch";
        EXPECT_EQ(differ, 0u);
        // Measures a copy from scratch, so the bounds the dent left on the real mesh must match
        // its new vertices exactly.
        Mesh remeasured = *d.deformableMeshFilters[0]->shared_mesh;
        remeasured.recalculate_bounds();
        EXPECT_EQ(d.deformableMeshFilters[0]->shared_mesh->bounds().center,
                  remeasured.bounds().center);
        EXPECT_EQ(d.deformableMeshFilters[0]->shared_mesh->bounds().extents,
                  remeasured.bounds().extents);
        world.destroy(d.game_object());
    }
}

TEST_F(EnemyDamageTest, ARequestedRepairEasesTheDentOutOnceAndThenTheVehicleRests) {
    game::EnemyDamage& d = vehicle(platform::make_box(Vec3(2, 1, 4), 4));
    // The request is made before there is any dent and must still be pending when the blow lands.
    d.repairNow = true;
    world.step();
    const std::vector<Vec3> undamaged = vertices_of(d);
    impact(d, Vec3(15, 0, 0), Vec3(1, 0, 0), {{1, 0, 0}});
    ASSERT_FALSE(d.sleep);
    world.step();
    EXPECT_NE(vertices_of(d), undamaged) << "eased, not snapped back";
    world.step_seconds(6);
    ASSERT_TRUE(d.sleep);
    EXPECT_FALSE(d.repairNow);
    // The repair ends once the vertices are close enough, so they are compared by distance and not
    // for equality.
    for (std::size_t k = 0; k < undamaged.size(); ++k)
        EXPECT_LT(glm::distance(vertices_of(d)[k], undamaged[k]),
                  d.minimumVertDistanceForDamagedMesh);

    impact(d, Vec3(15, 0, 0), Vec3(1, 0, 0), {{1, 0, 0}});
    const std::vector<Vec3> dented = vertices_of(d);
    // Comparing the version as well catches a write that puts back the same vertices, which
    // comparing positions would miss.
    const uint64_t version = d.deformableMeshFilters[0]->shared_mesh->version();
    world.step(30);
    EXPECT_EQ(vertices_of(d), dented) << "with the repair done, later dents stay";
    EXPECT_EQ(d.deformableMeshFilters[0]->shared_mesh->version(), version)
        << "and a resting vehicle touches no mesh";
}

}  // namespace
