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
    // Every message either side hears, in the order heard, and the moment the box went (the
    // box's own recorder goes with a destroyed box).
    std::vector<std::string> heard;
    const auto remove = [&] {
        if (act.destroy)
            s.box.destroy();
        else
            s.box.set_active(false);
        heard.push_back("box removed");
    };
    s.floor_log.then = [&](ContactRecorder&, const physics_test::Message& m) {
        heard.push_back("floor " + m.kind);
        if (act.in_floors_handler) remove();
    };
    s.box_log.then = [&](ContactRecorder&, const physics_test::Message& m) {
        heard.push_back("box " + m.kind);
        if (!act.in_floors_handler) remove();
    };
    s.world.step(100, kStepFrame);
    EXPECT_EQ(s.floor_log.count("collision"), 1);
    // Which side hears the impact first follows the colliders' handles. Either way each hears it
    // once at most, the floor hears it whatever the box did, and a removed box hears nothing more.
    using Heard = std::vector<std::string>;
    const Heard floor_first = act.in_floors_handler
                                  ? Heard{"floor collision", "box removed"}
                                  : Heard{"floor collision", "box collision", "box removed"};
    const Heard box_first = act.in_floors_handler
                                ? Heard{"box collision", "floor collision", "box removed"}
                                : Heard{"box collision", "box removed", "floor collision"};
    EXPECT_TRUE(heard == floor_first || heard == box_first) << testing::PrintToString(heard);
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

// The crate belongs to the loaded scene and the keeper is marked to outlive it. Two bodies before
// the second load must become one after it, and the keeper must go on being simulated.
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
