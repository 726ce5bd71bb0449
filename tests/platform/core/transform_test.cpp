/*
 * Pins down the rotation convention and the parent-child arithmetic of transforms. Euler angles in
 * degrees are turned into quaternions and back, or applied to axis vectors, and the results
 * compared within a small tolerance. A second test moves a parent, then detaches its child.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace {

using platform::Vec3;

void expect_near(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(Transform, EulerAnglesApplyZThenXThenYAndReadBackInZeroTo360) {
    struct Row {
        Vec3 in, read_back;
    };
    // Angles read back wrapped into 0 to 360: -90 becomes 270, -5 becomes 355 and 720 becomes 0.
    const Row rows[] = {
        {{0, 90, 0}, {0, 90, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{-5, 0, 0}, {355, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{0, 0, 720}, {0, 0, 0}},
    };
    for (const Row& r : rows) expect_near(platform::euler_from_quat(platform::quat_from_euler(r.in)), r.read_back);

    // z first, then x, then y: the forward axis after (90, 90, 0) points down... then turns with y.
    const auto q = platform::quat_from_euler({90, 90, 0});
    expect_near(q * Vec3(0, 0, 1), Vec3(0, -1, 0));
    // The x turn leaves this axis alone, so only the 90 degrees about y act on it.
    expect_near(q * Vec3(1, 0, 0), Vec3(0, 0, -1));
    const auto qz = platform::quat_from_euler({0, 90, 90});
    expect_near(qz * Vec3(1, 0, 0), Vec3(0, 1, 0));  // z turns x to y; y then leaves y alone
}

TEST(Transform, ChildrenFollowTheirParentAndReparentingKeepsTheWorldPose) {
    testing_support::TestWorld world;
    auto& parent = world.create_object("parent");
    auto& child = world.create_object("child", &parent.transform());
    child.transform().set_local_position({0, 0, 2});
    parent.transform().set_position({10, 0, 0});
    parent.transform().set_euler_angles({0, 90, 0});
    // The local offset (0, 0, 2) turned 90 degrees about y is (2, 0, 0); added to the parent's
    // (10, 0, 0) it gives 12.
    expect_near(child.transform().position(), {12, 0, 0});
    expect_near(child.transform().forward(), {1, 0, 0});

    child.transform().set_parent(nullptr);
    expect_near(child.transform().position(), {12, 0, 0});
    expect_near(child.transform().euler_angles(), {0, 90, 0});
    EXPECT_EQ(parent.transform().child_count(), 0u);
}

}  // namespace
