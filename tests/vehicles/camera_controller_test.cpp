#include "vehicles/camera_controller.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "tests/support/named_case.h"
#include "tests/support/test_world.h"
#include "vehicles/input_manager.h"

namespace {

using game::CameraController;
using game::InputManager;
using platform::Vec3;
using testing_support::TestWorld;

struct CameraRig {
    TestWorld world;
    platform::GameObject& rig = world.create_object("rig");
    CameraController& camera = rig.add_component<CameraController>();
    float yaw() const { return rig.transform().euler_angles().y; }
};

TEST(CameraController, PendingYawDecaysByTheLerpRateEachFrame) {
    CameraRig r;
    // Half of what is pending is applied each frame: 10 turns the rig by 5 and leaves 5, then 2.5
    // more makes 7.5 and leaves 2.5.
    r.camera._lerpRate = 0.5f;
    r.camera._xRotation = 10;
    r.world.step();
    EXPECT_NEAR(r.yaw(), 5, 1e-3);
    EXPECT_FLOAT_EQ(r.camera._xRotation, 5);
    r.world.step();
    EXPECT_NEAR(r.yaw(), 7.5f, 1e-3);
    EXPECT_FLOAT_EQ(r.camera._xRotation, 2.5f);
}

struct Pose : testing_support::NamedCase {
    Vec3 euler, expected;
};

class CameraControllerClamps : public testing::TestWithParam<Pose> {};

TEST_P(CameraControllerClamps, PitchToZeroToFifteenAndRollToZeroToFortyFive) {
    CameraRig r;
    // Yaw has no limit, so each expected pose keeps it unchanged. A pitch of -5 is the same turn
    // as 355, yet it must end at the lower limit 0 and not at 15.
    r.rig.transform().set_euler_angles(GetParam().euler);
    r.world.step();
    const Vec3 e = r.rig.transform().euler_angles();
    const Vec3 want = GetParam().expected;
    EXPECT_NEAR(e.x, want.x, 1e-2);
    EXPECT_NEAR(e.y, want.y, 1e-2);
    EXPECT_NEAR(e.z, want.z, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraControllerClamps,
                         testing::Values(Pose{"Within", Vec3(10, 30, 20), Vec3(10, 30, 20)},
                                         Pose{"PitchedTooFar", Vec3(20, 30, 0), Vec3(15, 30, 0)},
                                         Pose{"PitchedDown", Vec3(-5, 30, 0), Vec3(0, 30, 0)},
                                         Pose{"RolledTooFar", Vec3(0, 30, 50), Vec3(0, 30, 45)},
                                         Pose{"RolledBack", Vec3(0, 30, -10), Vec3(0, 30, 0)},
                                         Pose{"Both", Vec3(40, 100, 60), Vec3(15, 100, 45)}),
                         testing_support::case_name);

TEST(CameraController, PointerDragsReachRotateThroughTheInputManager) {
    CameraRig r;
    r.camera._lerpRate = 0.5f;
    r.world.step();
    auto& input = r.world.system<platform::Input>();
    input.pointer_down(platform::Vec2(100, 100));
    // The press gets a frame of its own, so the drag is measured from x = 100 to 130. Of those 30
    // degrees, half are applied at once and 15 stay pending.
    r.world.step();
    input.pointer_move(platform::Vec2(130, 140));  // the vertical movement has no effect
    r.world.step();
    EXPECT_FLOAT_EQ(r.camera._xRotation, 15);
    EXPECT_NEAR(r.yaw(), 15, 1e-3);
    EXPECT_NEAR(r.rig.transform().euler_angles().x, 0, 1e-3);
}

TEST(CameraController, UnsubscribesWhenDestroyed) {
    CameraRig r;
    r.world.step();
    auto& manager = r.world.system<InputManager>();
    EXPECT_EQ(manager.MouseMoved.listener_count(), 1u);
    r.rig.destroy();
    r.world.step();
    EXPECT_EQ(manager.MouseMoved.listener_count(), 0u);
    manager.MouseMoved.invoke(5, 0);  // nothing left to call
}

}  // namespace
