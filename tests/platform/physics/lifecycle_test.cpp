#include <gtest/gtest.h>

#include "tests/platform/physics/contact_recorder.h"
#include "tests/support/named_case.h"

namespace {

using namespace physics_test;
using platform::Ref;

// A box dropped on a floor; someone acts inside a collision handler.
struct Impact {
    TestWorld world;
    GameObject& floor = physics_test::make_floor(world);
    GameObject& box = physics_test::make_box(world, "box", Vec3(0, 1, 0), Vec3(1));
    ContactRecorder& floor_log = floor.add_component<ContactRecorder>();
    ContactRecorder& box_log = box.add_component<ContactRecorder>();
    Impact() { box.add_component<Rigidbody>(); }
};

struct Act : testing_support::NamedCase {
    bool in_floors_handler;  // else in the box's own
    bool destroy;            // else deactivate
};

class PhysicsLifecycle : public testing::TestWithParam<Act> {};

TEST_P(PhysicsLifecycle, RemovingTheBoxInsideACollisionHandlerIsSafe) {
    const Act& act = GetParam();
    Impact s;
    Ref<GameObject> box(&s.box);
    int box_heard = 0;  // the box's recorder goes with a destroyed box
    const auto remove = [&] {
        if (act.destroy)
            s.box.destroy();
        else
            s.box.set_active(false);
    };
    s.floor_log.then = [&](ContactRecorder&, const physics_test::Message&) {
        if (act.in_floors_handler) remove();
    };
    s.box_log.then = [&](ContactRecorder&, const physics_test::Message&) {
        ++box_heard;
        if (!act.in_floors_handler) remove();
    };
    s.world.step(100, kStepFrame);
    EXPECT_EQ(s.floor_log.count("collision"), 1);
    // The floor hears first (it was simulated first); a box removed by then hears nothing.
    EXPECT_EQ(box_heard, act.in_floors_handler ? 0 : 1);
    EXPECT_EQ(bool(box), !act.destroy);
    EXPECT_EQ(physics_test::physics(s.world).body_count(), 0u);
    EXPECT_EQ(physics_test::physics(s.world).collider_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Each, PhysicsLifecycle,
                         testing::Values(Act{"FloorDestroysBox", true, true},
                                         Act{"BoxDestroysItself", false, true},
                                         Act{"FloorDeactivatesBox", true, false},
                                         Act{"BoxDeactivatesItself", false, false}),
                         testing_support::case_name);

TEST(PhysicsLifecycleScenes, ALoadRemovesTheOldScenesBodiesAndKeepsTheKeptOnes) {
    TestWorld world;
    world.scenes.add("yard", [](platform::Scene& scene) {
        GameObject& o = scene.create_object("crate");
        o.add_component<platform::BoxCollider>();
        o.add_component<Rigidbody>();
    });
    world.scenes.add("empty", [](platform::Scene&) {});
    world.load_scene("yard");
    world.step(1, kStepFrame);
    GameObject& keeper = physics_test::make_box(world, "keeper", Vec3(0, 10, 0), Vec3(1));
    keeper.add_component<Rigidbody>();
    world.keep_alive(keeper);
    world.step(1, kStepFrame);
    auto& physics = physics_test::physics(world);
    EXPECT_EQ(physics.body_count(), 2u);
    world.load_scene("empty");
    world.step(5, kStepFrame);
    EXPECT_EQ(physics.body_count(), 1u);
    EXPECT_EQ(physics.collider_count(), 1u);
    EXPECT_LT(keeper.transform().position().y, 10);  // still falling
}

TEST(PhysicsLifecycleScenes, ACollidersFieldsMayBeSetAfterItIsAdded) {
    TestWorld world;
    physics_test::make_floor(world);
    GameObject& tall = world.create_object("tall");
    tall.transform().set_position(Vec3(0, 3, 0));
    auto& body = tall.add_component<Rigidbody>();
    auto& box = tall.add_component<platform::BoxCollider>();
    body.constraints = platform::kFreezeRotationX | platform::kFreezeRotationZ;
    box.size = Vec3(1, 2, 1);
    world.step(100, kStepFrame);
    EXPECT_NEAR(tall.transform().position().y, 1, 0.02f);
    box.size = Vec3(1, 4, 1);  // a resize at run time
    world.step(100, kStepFrame);
    EXPECT_NEAR(tall.transform().position().y, 2, 0.02f);
}

}  // namespace
