#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/platform/physics/contact_recorder.h"
#include "tests/support/named_case.h"

namespace {

using namespace physics_test;
using platform::Collider;

// Along +x from the origin: a trigger at 3, a crate on layer 8 at 5 and a wall on layer 9 at 10.
struct Range {
    TestWorld world;
    GameObject& gate = physics_test::make_box(world, "gate", Vec3(3, 0, 0), Vec3(1));
    GameObject& crate = physics_test::make_box(world, "crate", Vec3(5, 0, 0), Vec3(1));
    GameObject& wall = physics_test::make_box(world, "wall", Vec3(10, 0, 0), Vec3(1, 5, 5));
    platform::PhysicsWorld& physics = physics_test::physics(world);
    // Runs after the members are built, since make_box sets neither the trigger flag nor the
    // layer.
    Range() {
        gate.get_component<platform::BoxCollider>()->isTrigger = true;
        crate.set_layer(8);
        wall.set_layer(9);
    }
};

struct Ray : testing_support::NamedCase {
    // One bit for each layer: 1u << 9 picks out the wall alone, and 0 matches nothing.
    uint32_t mask;
    bool triggers;
    float max_distance;
    const char* hit;  // null for none
    float distance;
};

class PhysicsQueries : public testing::TestWithParam<Ray> {};

TEST_P(PhysicsQueries, ARayHitsTheNearestColliderOnItsMask) {
    const Ray& r = GetParam();
    Range s;
    // The direction has length 2 on purpose: distances must come back in metres, not in multiples
    // of the direction. The crate's face at x = 4.5 has to give 4.5, not 2.25.
    const auto hit = s.physics.raycast(Vec3(0), Vec3(2, 0, 0), r.max_distance, r.mask, r.triggers);
    if (!r.hit) {
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->game_object().name(), r.hit);
    EXPECT_NEAR(hit->distance, r.distance, 1e-3);
    EXPECT_NEAR(hit->point.x, r.distance, 1e-3);
    // The normal faces back towards the ray's origin.
    EXPECT_NEAR(hit->normal.x, -1, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, PhysicsQueries,
    testing::Values(Ray{"AllLayers", platform::kAllLayers, false, platform::PhysicsWorld::kNoLimit,
                        "crate", 4.5f},
                    Ray{"WallLayerOnly", 1u << 9, false, platform::PhysicsWorld::kNoLimit, "wall",
                        9.5f},
                    Ray{"NoLayer", 0, false, platform::PhysicsWorld::kNoLimit, nullptr, 0},
                    Ray{"WithTriggers", platform::kAllLayers, true,
                        platform::PhysicsWorld::kNoLimit, "gate", 2.5f},
                    Ray{"TooShort", platform::kAllLayers, false, 4, nullptr, 0},
                    Ray{"JustLongEnough", platform::kAllLayers, false, 4.6f, "crate", 4.5f}),
    testing_support::case_name);

TEST(PhysicsQueriesLines, ALinecastStopsAtItsEndAndSkipsIgnoreRaycast) {
    Range s;
    // The line ends at x = 4, short of the crate's face at 4.5. It does cross the gate, so this
    // also shows that triggers are left out by default.
    EXPECT_FALSE(s.physics.linecast(Vec3(0), Vec3(4, 0, 0)));
    auto hit = s.physics.linecast(Vec3(0), Vec3(20, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->game_object().name(), "crate");
    s.crate.set_layer(2);  // "Ignore Raycast"
    // The default mask leaves out layer 2, so the same line now passes the crate and reaches the
    // wall. The new layer counts at once, with no step in between.
    hit = s.physics.linecast(Vec3(0), Vec3(20, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->game_object().name(), "wall");
}

// Three boxes stacked on one body, hit from above. The hit must name the topmost collider's own
// object, while attached_rigidbody leads to the car's body.
TEST(PhysicsQueriesLines, ARayNamesTheChildColliderOfABodyItHits) {
    TestWorld world;
    GameObject& car = world.create_object("car");
    auto& body = car.add_component<Rigidbody>();
    body.useGravity = false;
    car.add_component<platform::BoxCollider>();
    GameObject& roof = physics_test::make_box(world, "roof", Vec3(0, 2, 0), Vec3(1));
    roof.transform().set_parent(&car.transform());
    auto& physics = physics_test::physics(world);
    const auto hit = physics.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->game_object().name(), "roof");
    EXPECT_EQ(hit->collider->attached_rigidbody(), &body);
    // The roof's top is at 2.5, so a ray starting at 10 travels 7.5.
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3);
    // A part added after that query joins the body by the next one.
    GameObject& mast = physics_test::make_box(world, "mast", Vec3(0, 4, 0), Vec3(1));
    mast.transform().set_parent(&car.transform());
    // The mast's top at 4.5 now lies above the roof, so the same ray must meet it first.
    const auto higher = physics.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(higher);
    EXPECT_EQ(higher->collider->game_object().name(), "mast");
    EXPECT_EQ(higher->collider->attached_rigidbody(), &body);
}

// A line down onto a level's ground box, a crate turned on it, or a ball, short or long: what is
// set on the ground, and what is aimed from a distance, go by where the line says the surface is.
struct Reach : testing_support::NamedCase {
    const char* target;  // "ground", "crate" (1 m, turned 30° about y and x) or "ball" (radius 2)
    float height;        // the line runs from this high above the surface to as far below
    float surface;       // the height it should meet, straight under the line
};

class PhysicsQueriesReach : public testing::TestWithParam<Reach> {};

TEST_P(PhysicsQueriesReach, ALineMeetsTheSurfaceToTheMillimetreShortOrLong) {
    const Reach& r = GetParam();
    TestWorld world;
    physics_test::make_box(world, "ground", Vec3(0, -0.5f, 0), Vec3(400, 1, 400));
    // Off the ground's middle, as most of a level is.
    const Vec3 at(37, 0, -12);
    const std::string target = r.target;
    if (target == "ball") physics_test::make_ball(world, "ball", at + Vec3(0.3f, 2, -0.2f), 2);
    if (target == "crate") {
        GameObject& crate = physics_test::make_box(world, "crate", at + Vec3(0, 3, 0), Vec3(1));
        crate.transform().set_rotation(glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0)) *
                                       glm::angleAxis(glm::radians(30.0f), Vec3(1, 0, 0)));
    }
    auto& physics = physics_test::physics(world);
    const Vec3 from = at + Vec3(0, r.surface + r.height, 0);
    const auto hit = physics.linecast(from, at + Vec3(0, r.surface - r.height, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->game_object().name(), target);
    EXPECT_NEAR(hit->point.y, r.surface, 1e-3);
    EXPECT_NEAR(hit->distance, r.height, 1e-3);
    // The ground faces straight up; the crate's upper face is tilted 30° about its x axis.
    if (target != "ball") {
        EXPECT_NEAR(hit->normal.y, target == "crate" ? std::cos(glm::radians(30.0f)) : 1, 1e-4);
    }
}

// The crate's top face, its centre 3 m up and tilted 30°, lies 0.5 / cos 30° above its centre
// on the vertical through it.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, PhysicsQueriesReach,
    testing::Values(Reach{"GroundTenCentimetres", "ground", 0.05f, 0},
                    Reach{"GroundTwoMetres", "ground", 1, 0},
                    Reach{"GroundHundredMetres", "ground", 50, 0},
                    Reach{"CrateTwoMetres", "crate", 1, 3 + 0.5f / 0.8660254f},
                    Reach{"BallTenCentimetres", "ball", 0.05f, 2 + 1.9672316f},
                    Reach{"BallTwoMetres", "ball", 1, 2 + 1.9672316f}),
    testing_support::case_name);

TEST(PhysicsQueriesOverlap, ASphereFindsWhatItOverlapsOnItsMask) {
    Range s;
    std::vector<Collider*> found;
    // The sphere spans x from 3 to 5, which reaches into both the gate (up to 3.5) and the crate
    // (from 4.5) but stays clear of the wall.
    s.physics.overlap_sphere(Vec3(4, 0, 0), 1, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->game_object().name(), "crate");
    s.physics.overlap_sphere(Vec3(4, 0, 0), 1, found, platform::kAllLayers, true);
    EXPECT_EQ(found.size(), 2u);
    // The same vector is passed to all three calls. It goes from two entries to none here, so a
    // query replaces what the vector held instead of adding to it.
    s.physics.overlap_sphere(Vec3(4, 0, 0), 1, found, 1u << 9, true);
    EXPECT_TRUE(found.empty());
}

// Layers 8 (vehicles) and 19 (wrecks) ignore each other.
struct Layered {
    TestWorld world;
    GameObject& floor = physics_test::make_floor(world);
    GameObject& zone = physics_test::make_box(world, "zone", Vec3(0, 1, 0), Vec3(2));
    GameObject& car = physics_test::make_box(world, "car", Vec3(0, 3, 0), Vec3(1));
    physics_test::ContactRecorder& car_log = car.add_component<physics_test::ContactRecorder>();
    Layered() {
        zone.get_component<platform::BoxCollider>()->isTrigger = true;
        car.add_component<Rigidbody>();
        car.set_layer(8);
        physics_test::physics(world).ignore_layer_collision(8, 19);
    }
};

// The floor and the zone both sit on the ignored layer, so the car must pass through them without
// a single message. In 2 s it falls nearly 20 m, far below the -5 asked for.
TEST(PhysicsQueriesLayers, IgnoredLayersNeitherCollideNorTrigger) {
    Layered s;
    s.floor.set_layer(19);
    s.zone.set_layer(19);
    s.world.step(100, kStepFrame);
    EXPECT_LT(s.car.transform().position().y, -5);  // fell through
    EXPECT_TRUE(s.car_log.messages.empty());
    // Ignoring one pair must leave layer 8's other pairs alone.
    EXPECT_TRUE(physics_test::physics(s.world).layers_collide(8, 9));
    EXPECT_FALSE(physics_test::physics(s.world).layers_collide(19, 8));
}

// The car first settles on a floor of its own layer, then changes to one that the floor's layer
// ignores. The contact it was resting on has to be dropped at the next step, not when the two next
// move apart.
TEST(PhysicsQueriesLayers, MovingABodyToAnIgnoredLayerDropsItThroughAtTheNextStep) {
    Layered s;
    s.floor.set_layer(8);  // a vehicle, with a wreck-to-be resting on it
    s.world.step(100, kStepFrame);
    EXPECT_NEAR(s.car.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(s.car_log.count("collision"), 1);
    EXPECT_EQ(s.car_log.count("enter"), 1);  // it rests inside the zone
    s.car.set_layer(19);
    s.world.step(1, kStepFrame);
    // One step of gravity from rest moves the car about 9.81 * 0.02 * 0.02 = 0.0039 m, just over
    // the 0.003 asked for. Being held up for even one step more would fail here.
    EXPECT_LT(s.car.transform().position().y, 0.5f - 0.003f);  // falling at once
    s.world.step(50, kStepFrame);
    EXPECT_LT(s.car.transform().position().y, -2);
    EXPECT_EQ(s.car_log.count("exit"),
              1);  // it fell out of the zone, which is on the default layer
    // Still the one from landing: sinking through the floor must not count as a new collision.
    EXPECT_EQ(s.car_log.count("collision"), 1);
}

}  // namespace
