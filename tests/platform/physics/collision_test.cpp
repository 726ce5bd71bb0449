#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "tests/platform/physics/contact_recorder.h"
#include "tests/support/named_case.h"

namespace {

using namespace physics_test;

// A 20 m floor whose top is at y = 0, and a one-metre box above it.
struct Drop {
    TestWorld world;
    GameObject& floor = physics_test::make_floor(world);
    GameObject& box;
    ContactRecorder& floor_log = floor.add_component<ContactRecorder>();
    ContactRecorder& box_log;
    Rigidbody& body;

    // The box's centre goes half its size above the wanted gap: a height of 2 puts the centre at
    // 2.5 and the bottom at 2. Members are initialised in the order they are declared, so the
    // world and the floor exist before the box is made, and the box before its recorder and body.
    explicit Drop(float height)
        : box(physics_test::make_box(world, "box", Vec3(0, 0.5f + height, 0), Vec3(1))),
          box_log(box.add_component<ContactRecorder>()),
          body(box.add_component<Rigidbody>()) {}
};

struct Impact : testing_support::NamedCase {
    float height;
    bool gravity;
    float speed;     // set at the start, downwards
    // Given as a positive number; the test flips the sign for the floor's view.
    float expected;  // speed at impact
    float tolerance;
};

class PhysicsCollisions : public testing::TestWithParam<Impact> {};

// Runs one drop and compares the two messages that the same impact produces, one on each side.
// Velocities and normals must mirror each other, and the contact points must lie where the box
// meets the floor.
TEST_P(PhysicsCollisions, EachSideSeesTheOtherMinusItselfAtImpact) {
    const Impact& c = GetParam();
    Drop d(c.height);
    // Without gravity the starting speed holds until impact, which is why that case can ask for 4
    // m/s to within 1e-3.
    d.body.useGravity = c.gravity;
    d.body.set_velocity(Vec3(0, -c.speed, 0));
    // Two seconds of simulation. A 2 m fall takes about 0.64 s, or 32 steps, so the rest is time
    // to settle, and time in which a wrongly repeated collision would show up in the counts.
    d.world.step(100, kStepFrame);

    // Asserted rather than expected: first() returns null when nothing was recorded, and the lines
    // below dereference it.
    ASSERT_EQ(d.box_log.count("collision"), 1);
    ASSERT_EQ(d.floor_log.count("collision"), 1);
    const auto& hit = *d.box_log.first("collision");
    const auto& seen_by_floor = *d.floor_log.first("collision");
    EXPECT_EQ(hit.other, "floor");
    EXPECT_EQ(seen_by_floor.other, "box");
    // Other minus this: the floor (still) minus the falling box points up, at the box's speed;
    // the box minus the still floor points down.
    EXPECT_NEAR(hit.relative_velocity.y, c.expected, c.tolerance);
    EXPECT_NEAR(seen_by_floor.relative_velocity.y, -c.expected, c.tolerance);
    // The box drops straight down, so nothing sideways may appear in the velocity.
    EXPECT_NEAR(glm::length(Vec3(hit.relative_velocity.x, 0, hit.relative_velocity.z)), 0, 1e-4);

    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(hit.contacts.empty());
    for (const auto& p : hit.contacts) {
        EXPECT_NEAR(p.point.y, 0, 0.05f);  // on the floor's top
        // Half the box's width, plus 0.05 for the solver's slack.
        EXPECT_LE(std::abs(p.point.x), 0.55f);
        EXPECT_LE(std::abs(p.point.z), 0.55f);
        EXPECT_GT(p.normal.y, 0.99f);  // from the floor into the box
    }
    // Keeps the next loop from passing on a shorter or empty list on the floor's side.
    ASSERT_EQ(seen_by_floor.contacts.size(), hit.contacts.size());
    for (const auto& p : seen_by_floor.contacts)
        EXPECT_LT(p.normal.y, -0.99f);  // from the box into the floor

    // Then, held by gravity, it rests on the floor without touching anew.
    if (!c.gravity) return;
    EXPECT_NEAR(d.box.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(d.body.velocity()), 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Impacts, PhysicsCollisions,
                         testing::Values(Impact{"SteadyFourMetresPerSecond", 1, false, 4, 4, 1e-3f},
                                         // sqrt(2 g h) for a 2 m fall, give or take the integration
                                         Impact{"FallingTwoMetres", 2, true, 0,
                                                std::sqrt(2 * 9.81f * 2), 0.25f}),
                         testing_support::case_name);

// The car's front starts at x = 1 and the wall's near face is at 4.5. At 6 m/s the 3.5 m gap
// closes in about 30 of the 50 steps. The wall is still, so the car sees 0 - 6 = -6.
TEST(PhysicsCollisionsSide, ADrivingCarSeesAWallPointingBackIntoIt) {
    TestWorld world;
    physics_test::make_box(world, "wall", Vec3(5, 0, 0), Vec3(1, 4, 4));
    GameObject& car = physics_test::make_box(world, "car", Vec3(0), Vec3(2, 1, 1));
    auto& body = car.add_component<Rigidbody>();
    body.useGravity = false;
    body.set_velocity(Vec3(6, 0, 0));
    auto& log = car.add_component<ContactRecorder>();
    world.step(50, kStepFrame);
    ASSERT_EQ(log.count("collision"), 1);
    EXPECT_NEAR(log.first("collision")->relative_velocity.x, -6, 1e-3);
    EXPECT_LT(log.first("collision")->contacts[0].normal.x, -0.99f);
    EXPECT_LT(car.transform().position().x, 5 - 0.5f - 1 + 0.02f);  // stopped at the wall
}

// The balls start 3 m apart, surface to surface, and close at 4 m/s, so they meet after about 38
// of the 60 steps. Seen from a, the other minus itself is -1 - 3 = -4; seen from b it is 3 - (-1)
// = 4.
TEST(PhysicsCollisionsSide, TwoBodiesSeeEachOthersVelocity) {
    TestWorld world;
    GameObject& a = physics_test::make_ball(world, "a", Vec3(-2, 0, 0), 0.5f);
    GameObject& b = physics_test::make_ball(world, "b", Vec3(2, 0, 0), 0.5f);
    for (auto [o, v] : {std::pair{&a, 3.0f}, std::pair{&b, -1.0f}}) {
        auto& body = o->add_component<Rigidbody>();
        body.useGravity = false;
        body.set_velocity(Vec3(v, 0, 0));
    }
    auto& log_a = a.add_component<ContactRecorder>();
    auto& log_b = b.add_component<ContactRecorder>();
    world.step(60, kStepFrame);
    ASSERT_EQ(log_a.count("collision"), 1);
    ASSERT_EQ(log_b.count("collision"), 1);
    EXPECT_NEAR(log_a.first("collision")->relative_velocity.x, -4, 1e-3);
    EXPECT_NEAR(log_b.first("collision")->relative_velocity.x, 4, 1e-3);
    // One impact must reach both logs in the same step, not one after the other.
    EXPECT_EQ(log_a.first("collision")->step, log_b.first("collision")->step);
}

TEST(PhysicsCollisionsCompound, AChildColliderReportsToItsObjectAndToTheBodysObject) {
    TestWorld world;
    physics_test::make_floor(world);
    GameObject& truck = world.create_object("truck");
    truck.transform().set_position(Vec3(0, 3, 0));
    auto& body = truck.add_component<Rigidbody>();
    body.mass = 10;
    GameObject& chassis = physics_test::make_box(world, "chassis", Vec3(0), Vec3(1));
    chassis.transform().set_parent(&truck.transform(), false);
    chassis.transform().set_local_position(
        Vec3(0, -1, 0));  // its bottom 1.5 m below the truck's origin
    auto& truck_log = truck.add_component<ContactRecorder>();
    auto& chassis_log = chassis.add_component<ContactRecorder>();
    auto& floor_log = world.find("floor")->add_component<ContactRecorder>();
    world.step(100, kStepFrame);
    EXPECT_EQ(chassis_log.count("collision"), 1);
    EXPECT_EQ(truck_log.count("collision"), 1);
    ASSERT_EQ(floor_log.count("collision"), 1);
    EXPECT_EQ(floor_log.first("collision")->other, "chassis");
    EXPECT_NEAR(truck.transform().position().y, 1.5f, 0.03f);
    EXPECT_NEAR(chassis.transform().position().y, 0.5f, 0.03f);
}

// Drops four shapes side by side, far enough apart not to touch, and reads each one's size back
// from the height at which its centre settles.
TEST(PhysicsCollisionsShapes, EachShapeRestsOnAStaticMeshAtItsOwnHeight) {
    TestWorld world;
    GameObject& ground = world.create_object("ground");
    // Two triangles make a 20 m square at y = 0. Both list their corners so that (second - first)
    // x (third - first) points up, towards the falling shapes; keep that order when changing the
    // indices.
    ground.add_component<platform::MeshCollider>().set_mesh(
        {Vec3(-10, 0, -10), Vec3(10, 0, -10), Vec3(10, 0, 10), Vec3(-10, 0, 10)},
        {0, 2, 1, 0, 3, 2});
    GameObject& box = physics_test::make_box(world, "box", Vec3(-3, 2, 0), Vec3(1, 0.5f, 1));
    GameObject& ball = physics_test::make_ball(world, "ball", Vec3(0, 2, 0), 0.3f);
    GameObject& person = world.create_object("person");
    person.transform().set_position(Vec3(3, 2, 0));
    auto& capsule = person.add_component<platform::CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    GameObject& lying = world.create_object("lying");
    lying.transform().set_position(Vec3(6, 2, 0));
    auto& sideways = lying.add_component<platform::CapsuleCollider>();
    // Lays the capsule along x. Its centre should then settle one radius above the ground, the 0.5
    // expected below.
    sideways.direction = 0;
    for (GameObject* o : {&box, &ball, &person, &lying}) {
        auto& rb = o->add_component<Rigidbody>();
        // With rotation frozen the standing capsule cannot tip over and the box cannot tilt, so
        // the final heights depend on the shapes alone.
        rb.constraints =
            platform::kFreezeRotationX | platform::kFreezeRotationY | platform::kFreezeRotationZ;
    }
    world.step(150, kStepFrame);
    EXPECT_NEAR(box.transform().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(ball.transform().position().y, 0.3f, 0.03f);
    EXPECT_NEAR(person.transform().position().y, 0.9f, 0.03f);
    EXPECT_NEAR(lying.transform().position().y, 0.5f, 0.03f);
}

// The mesh has two vertices but names index 7. The error must be logged with the object's name,
// and the box must fall past y = 0, where a working mesh would have held its centre at 0.5.
TEST(PhysicsCollisionsShapes, ABrokenMeshIsReportedAndCollidesWithNothing) {
    TestWorld world;
    GameObject& ground = world.create_object("ground");
    ground.add_component<platform::MeshCollider>().set_mesh({Vec3(-10, 0, -10), Vec3(10, 0, -10)},
                                                            {0, 1, 7});
    GameObject& box = physics_test::make_box(world, "box", Vec3(0, 1, 0), Vec3(1));
    box.add_component<Rigidbody>();
    world.step(50, kStepFrame);
    EXPECT_TRUE(
        world.log().contains("physics: [ground] MeshCollider: a triangle index is out of range"));
    EXPECT_LT(box.transform().position().y, -1);
}

}  // namespace

namespace {

// Objects that have just parted stay a pair in the broadphase while their boxes, grown by its
// margin, still overlap. The touch ends all the same and begins anew when they meet again.
struct Parting : testing_support::NamedCase {
    bool trigger;  // the floor
    float sink;    // of the box into the floor at the start
    const char* touch;
    const char* leave;  // nullptr: solid pairs only report the touch
};

class PhysicsParting : public testing::TestWithParam<Parting> {};

TEST_P(PhysicsParting, ATouchEndsTenCentimetresUpAndBeginsAgainOnReturn) {
    const Parting& c = GetParam();
    TestWorld world;
    GameObject& floor = physics_test::make_floor(world);
    floor.get_component<platform::BoxCollider>()->isTrigger = c.trigger;
    const float start = 0.5f - c.sink;
    GameObject& box = physics_test::make_box(world, "box", Vec3(0, start, 0), Vec3(1));
    auto& body = box.add_component<Rigidbody>();
    body.useGravity = false;
    auto& log = box.add_component<ContactRecorder>();
    world.step(5, kStepFrame);
    ASSERT_EQ(log.count(c.touch), 1);

    const auto move = [&](float speed, int steps) {
        body.set_velocity(Vec3(0, speed, 0));
        world.step(steps, kStepFrame);
        body.set_velocity(Vec3(0));
    };
    move(5, 1);  // 10 cm up in one step: the points of the touch are left to drop
    const std::size_t parted = log.messages.size();
    world.step(10, kStepFrame);
    EXPECT_NEAR(box.transform().position().y, start + 0.1f, 0.005f);
    if (c.leave) {
        EXPECT_EQ(log.count(c.leave), 1);
    }
    for (std::size_t i = parted; i < log.messages.size(); ++i)
        EXPECT_NE(log.messages[i].kind, "stay") << "step " << log.messages[i].step;
    EXPECT_EQ(log.count(c.touch), 1);

    move(-1, 6);  // back down, and 2 cm on into the floor
    world.step(5, kStepFrame);
    EXPECT_EQ(log.count(c.touch), 2);
}

INSTANTIATE_TEST_SUITE_P(Floors, PhysicsParting,
                         testing::Values(Parting{"Solid", false, 0, "collision", nullptr},
                                         Parting{"Trigger", true, 0.02f, "enter", "exit"}),
                         testing_support::case_name);

}  // namespace
