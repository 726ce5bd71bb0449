#include <gtest/gtest.h>

#include "tests/platform/physics/contact_recorder.h"
#include "tests/support/named_case.h"

namespace {

using namespace physics_test;
using platform::ForceMode;

// Length of one physics step in seconds. The expected values assume that a frame of kStepFrame
// runs one such step, so 50 frames make one second.
constexpr float kDt = 0.02f;

// A body that nothing acts on by itself: no gravity and no angular drag, so changes in its motion
// come from the test. Its mass of 2 tells forces that depend on mass from those that do not.
struct FreeBody {
    TestWorld world;
    GameObject& ball = physics_test::make_ball(world, "ball", Vec3(0), 0.5f);
    Rigidbody& body = ball.add_component<Rigidbody>();
    FreeBody() {
        body.useGravity = false;
        body.mass = 2;
        body.angularDrag = 0;
    }
};

TEST(PhysicsBodies, VelocityWrittenReadsBackAndMovesTheObject) {
    FreeBody f;
    f.body.set_velocity(Vec3(1, 2, 3));
    f.body.set_angular_velocity(Vec3(0, 1, 0));
    // Read before any step, so a written velocity must be visible at once.
    EXPECT_EQ(f.body.velocity(), Vec3(1, 2, 3));
    EXPECT_EQ(f.body.angular_velocity(), Vec3(0, 1, 0));
    // After exactly one second the distance covered equals the velocity, number for number.
    f.world.step(50, kStepFrame);
    EXPECT_NEAR(glm::distance(f.ball.transform().position(), Vec3(1, 2, 3)), 0, 1e-3);
    // One radian about y in one second.
    EXPECT_NEAR(glm::angle(f.ball.transform().rotation()), 1, 1e-3);
    EXPECT_NEAR(glm::distance(f.body.velocity(), Vec3(1, 2, 3)), 0, 1e-4);
}

TEST(PhysicsBodies, GravityAddsNineEightyOneEverySecond) {
    FreeBody f;
    f.body.useGravity = true;
    f.world.step(50, kStepFrame);
    // 50 steps of 0.02 s at 9.81 make 9.81, although the body weighs 2 kg.
    EXPECT_NEAR(f.body.velocity().y, -9.81f, 1e-3);
}

struct Push : testing_support::NamedCase {
    ForceMode mode;
    Vec3 amount;
    Vec3 after_one_step;  // velocity of a 2 kg body
};

class PhysicsBodiesForces : public testing::TestWithParam<Push> {};

// The third step adds no push. A force that was not cleared after its step would act again and
// take the 1 m/s of the Force row to 2.
TEST_P(PhysicsBodiesForces, ActOnTheComingStepOnly) {
    FreeBody f;
    f.world.step(1, kStepFrame);
    f.body.add_force(GetParam().amount, GetParam().mode);
    f.world.step(1, kStepFrame);
    EXPECT_NEAR(glm::distance(f.body.velocity(), GetParam().after_one_step), 0, 1e-4);
    f.world.step(1, kStepFrame);
    EXPECT_NEAR(glm::distance(f.body.velocity(), GetParam().after_one_step), 0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PhysicsBodiesForces,
    testing::Values(
        Push{"Force", ForceMode::Force, Vec3(100, 0, 0), Vec3(100 / 2.0f * kDt, 0, 0)},
        Push{"Acceleration", ForceMode::Acceleration, Vec3(50, 0, 0), Vec3(50 * kDt, 0, 0)},
        Push{"Impulse", ForceMode::Impulse, Vec3(0, 2, 0), Vec3(0, 1, 0)},
        Push{"VelocityChange", ForceMode::VelocityChange, Vec3(0, 0, 3), Vec3(0, 0, 3)}),
    testing_support::case_name);

TEST(PhysicsBodies, AHugeDragBringsABodyToRest) {
    FreeBody f;
    f.body.set_velocity(Vec3(20, 0, 0));
    // Drag times step length is 20, far above 1, so a plain factor of 1 - 20 would reverse the
    // body and speed it up. It has to stop instead, and within 0.1 m, when one undamped step would
    // cover 0.4 m.
    f.body.drag = 1000;
    f.world.step(5, kStepFrame);
    EXPECT_LT(glm::length(f.body.velocity()), 1e-3f);
    EXPECT_LT(f.ball.transform().position().x, 0.1f);
}

TEST(PhysicsBodies, MovingADynamicBodysTransformTeleportsIt) {
    FreeBody f;
    f.body.set_velocity(Vec3(1, 0, 0));
    f.world.step(10, kStepFrame);
    f.ball.transform().set_position(Vec3(0, 3, 0));
    f.world.step(1, kStepFrame);
    // The 0.2 m travelled before the move are gone. The body goes on from the new place and covers
    // one step, 1 * 0.02, with its velocity unchanged.
    EXPECT_NEAR(glm::distance(f.ball.transform().position(), Vec3(kDt, 3, 0)), 0, 1e-4);
    EXPECT_NEAR(f.body.velocity().x, 1, 1e-4);
}

TEST(PhysicsBodies, AKinematicBodyMovedByItsTransformPushesADynamicOne) {
    TestWorld world;
    GameObject& pusher = physics_test::make_box(world, "pusher", Vec3(0), Vec3(1));
    auto& kinematic = pusher.add_component<Rigidbody>();
    kinematic.isKinematic = true;
    GameObject& crate = physics_test::make_box(world, "crate", Vec3(2, 0, 0), Vec3(1));
    auto& body = crate.add_component<Rigidbody>();
    body.useGravity = false;
    auto& log = crate.add_component<ContactRecorder>();
    for (int i = 0; i < 50; ++i) {
        pusher.transform().translate(Vec3(2 * kDt, 0, 0));  // 2 m/s
        world.step(1, kStepFrame);
    }
    EXPECT_NEAR(pusher.transform().position().x, 2, 1e-4);  // Bullet never moves it
    // The contact lasts over many steps but is counted once, when it begins.
    EXPECT_EQ(log.count("collision"), 1);
    EXPECT_GE(body.velocity().x, 1.9f);
    EXPECT_GE(crate.transform().position().x, pusher.transform().position().x + 0.98f);
    // The test does not set this velocity; it follows from the transform moving 0.04 m in each
    // 0.02 s step.
    EXPECT_NEAR(kinematic.velocity().x, 2, 1e-3);
}

TEST(PhysicsBodies, TurningKinematicOffLetsItFall) {
    FreeBody f;
    f.body.useGravity = true;
    f.body.isKinematic = true;
    f.world.step(10, kStepFrame);
    EXPECT_EQ(f.ball.transform().position(), Vec3(0));
    f.body.isKinematic = false;
    f.world.step(10, kStepFrame);
    // Ten steps are 0.2 s, in which a free fall covers about 0.2 m, well past the limit.
    EXPECT_LT(f.ball.transform().position().y, -0.1f);
}

TEST(PhysicsBodies, AFrozenAxisStaysPut) {
    FreeBody f;
    f.body.constraints = platform::kFreezePositionY;
    // The upward part of this velocity must have no effect, while the sideways part carries the
    // body about 0.2 m in ten steps.
    f.body.set_velocity(Vec3(1, 1, 0));
    f.world.step(10, kStepFrame);
    EXPECT_NEAR(f.ball.transform().position().y, 0, 1e-5);
    EXPECT_GT(f.ball.transform().position().x, 0.15f);
}

TEST(PhysicsBodies, ABodyKeepsItsVelocityWhileItsObjectIsInactive) {
    FreeBody f;
    f.body.set_velocity(Vec3(0, 0, 4));
    f.world.step(1, kStepFrame);
    f.ball.set_active(false);
    // The inactive object's body leaves the simulation, yet its velocity must stay readable and be
    // in force again on return.
    EXPECT_EQ(physics_test::physics(f.world).body_count(), 0u);
    EXPECT_NEAR(f.body.velocity().z, 4, 1e-4);
    f.ball.set_active(true);
    f.world.step(1, kStepFrame);
    // Only the two active steps count: 2 * 4 * 0.02 = 0.16 m.
    EXPECT_NEAR(f.ball.transform().position().z, 2 * 4 * kDt, 1e-4);
}

TEST(PhysicsBodies, AColliderMovedUnderABodyBecomesPartOfIt) {
    TestWorld world;
    GameObject& cart = physics_test::make_box(world, "cart", Vec3(0, 5, 0), Vec3(1));
    auto& body = cart.add_component<Rigidbody>();
    body.useGravity = false;
    GameObject& crate = physics_test::make_box(world, "crate", Vec3(0, 7, 0), Vec3(1));
    // Lets the crate enter the simulation as a collider of its own, so the reparenting below has
    // to move it over to the cart's body.
    world.step(2, kStepFrame);
    crate.transform().set_parent(&cart.transform());
    body.set_velocity(Vec3(1, 0, 0));
    world.step(50, kStepFrame);
    EXPECT_NEAR(crate.transform().position().x, 1, 0.01f);  // carried along, not left standing
    // Cast straight down from above the place the crate has reached after one second at 1 m/s. The
    // crate is above the cart and is hit first, and it must name the cart's body as its own.
    const auto hit = physics_test::physics(world).raycast(Vec3(1, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->attached_rigidbody(), &body);
    crate.transform().set_parent(nullptr);
    // Detaching takes effect with the next step, after which the crate has no body again.
    world.step(1, kStepFrame);
    EXPECT_EQ(crate.get_component<platform::BoxCollider>()->attached_rigidbody(), nullptr);
}

}  // namespace

// A part that moves from one body to another in the middle of play: whichever of the two bodies
// the world looks at first, the receiving one, asleep until then, is rebuilt awake with the part,
// still resting where it was, and the trigger the part stands in goes on seeing the part, with
// no exit and no new enter.
struct Handover : testing_support::NamedCase {
    bool receiver_first;
};

class PhysicsBodiesHandover : public testing::TestWithParam<Handover> {};

TEST_P(PhysicsBodiesHandover, TheBodyThatTakesAPartWakesWithItAndItsTouchesGoOn) {
    TestWorld world;
    make_floor(world);
    GameObject* crate = nullptr;
    auto make_crate = [&] {
        crate = &make_box(world, "crate", Vec3(0, 0.5f, 0), Vec3(1));
        crate->add_component<Rigidbody>();
    };
    if (GetParam().receiver_first) make_crate();
    GameObject& cart = make_box(world, "cart", Vec3(4, 1.6f, 0), Vec3(1));
    cart.add_component<Rigidbody>().isKinematic = true;
    GameObject& lid = make_box(world, "lid", Vec3(0, 1.6f, 0), Vec3(1));
    lid.transform().set_parent(&cart.transform());
    if (!GetParam().receiver_first) make_crate();
    GameObject& beam = make_zone(world, "beam", Vec3(0, 1.6f, 0), Vec3(0.5f));
    auto& seen = beam.add_component<ContactRecorder>();
    auto& crate_body = *crate->get_component<Rigidbody>();
    world.step(150, kStepFrame);
    ASSERT_TRUE(crate_body.is_sleeping());
    ASSERT_EQ(seen.count("enter"), 1);  // the cart's lid

    lid.transform().set_parent(&crate->transform());
    seen.messages.clear();
    world.step(1, kStepFrame);
    EXPECT_EQ(lid.get_component<platform::BoxCollider>()->attached_rigidbody(), &crate_body);
    EXPECT_FALSE(crate_body.is_sleeping());
    std::vector<std::string> got;
    for (const Message& m : seen.messages)
        got.push_back(m.kind + " " + m.other);
    EXPECT_EQ(got, (std::vector<std::string>{"stay lid"}));
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Orders, PhysicsBodiesHandover,
                         testing::Values(Handover{{"ReceiverFirst"}, true},
                                         Handover{{"ReceiverLast"}, false}),
                         testing_support::case_name);
