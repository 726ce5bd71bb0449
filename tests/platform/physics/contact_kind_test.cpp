#include <gtest/gtest.h>

#include "tests/platform/physics/contact_recorder.h"

namespace {

using namespace physics_test;

// A ball held still inside a 2 m box at the origin, the box a trigger or solid.
struct BallInBox {
    TestWorld world;
    GameObject& box = physics_test::make_box(world, "box", Vec3(0), Vec3(2));
    GameObject& ball = physics_test::make_ball(world, "ball", Vec3(0, 0.5f, 0), 0.45f);
    ContactRecorder& box_log = box.add_component<ContactRecorder>();
    ContactRecorder& ball_log = ball.add_component<ContactRecorder>();
    Rigidbody& body = ball.add_component<Rigidbody>();

    explicit BallInBox(bool trigger) {
        box.get_component<platform::BoxCollider>()->isTrigger = trigger;
        body.useGravity = false;
    }
    void set_trigger(bool trigger) { box.get_component<platform::BoxCollider>()->isTrigger = trigger; }
};

std::vector<std::string> kinds_at(const ContactRecorder& log, long step) {
    std::vector<std::string> out;
    for (const Message& m : log.messages)
        if (m.step == step) out.push_back(m.kind);
    return out;
}

// The same two colliders touching the other way from one step to the next: a trigger turning
// solid is left, then collided with; a solid turning trigger is entered, without an exit.
TEST(PhysicsContactKinds, ATriggerTurningSolidIsLeftThenHitASolidTurningTriggerIsEntered) {
    BallInBox f(true);
    f.world.step(3, kStepFrame);
    f.set_trigger(false);
    f.world.step(1, kStepFrame);
    for (ContactRecorder* log : {&f.box_log, &f.ball_log}) {
        EXPECT_EQ(kinds_at(*log, 1), (std::vector<std::string>{"enter", "stay"}));
        EXPECT_EQ(kinds_at(*log, 3), (std::vector<std::string>{"stay"}));
        EXPECT_EQ(kinds_at(*log, 4), (std::vector<std::string>{"exit", "collision"}));
        ASSERT_NE(log->first("collision"), nullptr);
        EXPECT_FALSE(log->first("collision")->contacts.empty());
    }

    BallInBox g(false);
    g.world.step(1, kStepFrame);
    g.set_trigger(true);
    g.body.set_velocity(Vec3(0));
    g.world.step(1, kStepFrame);
    for (ContactRecorder* log : {&g.box_log, &g.ball_log}) {
        EXPECT_EQ(kinds_at(*log, 1), (std::vector<std::string>{"collision"}));
        EXPECT_EQ(kinds_at(*log, 2), (std::vector<std::string>{"enter", "stay"}));
    }
}

}  // namespace
