#include "platform/render/frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using namespace platform;

// A 60° view from the origin along +z (the scene's forward), 0.3 to 100 m.
Mat4 projection() { return glm::perspectiveLH_NO(glm::radians(60.0f), 1.5f, 0.3f, 100.0f); }

TEST(Frustum, KeepsBoxesInsideOrAcrossItsPlanesAndSkipsThoseWhollyOutside) {
    const Frustum f(projection());
    struct Case {
        const char* what;
        Bounds box;
        bool seen;
    } cases[] = {
        {"ahead", {{0, 0, 20}, {1, 1, 1}}, true},
        {"behind", {{0, 0, -5}, {1, 1, 1}}, false},
        {"across the near plane", {{0, 0, 0}, {1, 1, 1}}, true},
        {"far to the left", {{-40, 0, 20}, {1, 1, 1}}, false},
        {"reaching in from the left", {{-40, 0, 20}, {30, 1, 1}}, true},
        {"high overhead", {{0, 50, 20}, {1, 1, 1}}, false},
        {"beyond the far plane", {{0, 0, 110}, {1, 1, 1}}, false},
        {"a road under the whole view", {{0, -1, 50}, {200, 0.01f, 200}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(f.may_see(c.box), c.seen) << c.what;
}

TEST(Frustum, BoundsFollowTheModelsTurnScaleAndPlace) {
    const Bounds local{{1, 0, 0}, {2, 0.5f, 1}};
    Mat4 model = glm::translate(Mat4(1), Vec3(10, 0, 0));
    model = glm::rotate(model, glm::radians(90.0f), Vec3(0, 1, 0));
    model = glm::scale(model, Vec3(2));
    const Bounds world = transform_bounds(local, model);
    // Turned a quarter about y, the long x side lies along z; doubled; centre moved to x = 10.
    EXPECT_NEAR(world.center.x, 10, 1e-4);
    EXPECT_NEAR(world.center.z, -2, 1e-4);
    EXPECT_NEAR(world.extents.x, 2, 1e-4);
    EXPECT_NEAR(world.extents.y, 1, 1e-4);
    EXPECT_NEAR(world.extents.z, 4, 1e-4);
    // Seen from x = 10 looking along +z, the box (z from −6 to 2) is behind a viewer at z = 10
    // and ahead of one at z = −20.
    EXPECT_FALSE(Frustum(projection() * glm::translate(Mat4(1), Vec3(-10, 0, -10))).may_see(world));
    EXPECT_TRUE(Frustum(projection() * glm::translate(Mat4(1), Vec3(-10, 0, 20))).may_see(world));
}

}  // namespace
