/*
 * Places a camera near a car in a simulated world, lets a follow component run for a number of
 * steps, and compares where the camera ends up with the component's own distance and height. The
 * car faces +x, so "behind" is a negative x offset and a sideways error shows in z. A test assigns
 * the target before stepping, since the last case shows that a camera without one does not move.
 * Step counts are chosen to be long enough for easing to finish, except where the easing itself is
 * under test.
 */
#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/auto_follow_camera.h"
#include "platform/vehicles/bike_camera.h"
#include "platform/vehicles/car_chase_camera.h"
#include "platform/vehicles/smooth_follow.h"
#include "tests/support/test_world.h"

namespace {

using platform::Vec3;
using testing_support::TestWorld;

// Members are built in declaration order, so the world has to stay above the two objects created
// from it. The camera starts at the origin, about 22 m from the car, so a follower has to travel
// to its place.
struct Rig {
    TestWorld world;
    platform::GameObject& target = world.create_object("car");
    platform::GameObject& camera = world.create_object("camera");
    Rig() {
        target.transform().set_position(Vec3(10, 0, 20));
        target.transform().set_euler_angles(Vec3(0, 90, 0));  // facing +x
    }
    Vec3 offset() const { return camera.transform().position() - target.transform().position(); }
    // Cosine of the angle between the view direction and the line to the car: 1 is dead centre,
    // 0.95 is about 18 degrees off. It has no meaning when camera and car coincide, because a zero
    // offset cannot be normalized.
    float looking_at_target() const {
        return glm::dot(camera.transform().forward(), glm::normalize(-offset()));
    }
};

TEST(CarChaseCamera, SettlesBehindAtTheThirdPersonDistanceAndCirclesInCinematicMode) {
    Rig r;
    auto& cam = r.camera.add_component<platform::CarChaseCamera>();
    EXPECT_FLOAT_EQ(cam.thirdPersonDistance, 6.5f);
    cam.target = &r.target;
    r.world.step(180);
    EXPECT_NEAR(r.offset().x, -6.5f, 0.05f);
    EXPECT_NEAR(r.offset().z, 0, 0.05f);
    EXPECT_NEAR(r.offset().y, cam.height, 0.05f);

    // Changed on a camera that has already settled, so the distance must be read while running and
    // not just at the start.
    cam.thirdPersonDistance = 8;
    r.world.step(180);
    EXPECT_NEAR(r.offset().x, -8, 0.05f);

    cam.cameraMode = platform::CarCameraMode::Cinematic;
    const Vec3 before = r.offset();
    r.world.step(60);
    EXPECT_GT(glm::distance(before, r.offset()), 2);
    EXPECT_GT(r.looking_at_target(), 0.95f);
}

TEST(CarChaseCamera, KeepsItsHeadingWhileTheCarTumblesOver) {
    // Pitched past the vertical, nose up and nose down: the forward axis points back over the car.
    for (const Vec3 euler : {Vec3(-100, 90, 0), Vec3(100, 90, 0)}) {
        SCOPED_TRACE(testing::PrintToString(euler));
        Rig r;
        auto& cam = r.camera.add_component<platform::CarChaseCamera>();
        cam.target = &r.target;
        r.world.step(180);
        // The earlier steps with the car upright give the camera a heading to keep. At a pitch of
        // 100 degrees the ground part of the forward axis is cos 100, about -0.17, so a camera
        // that trusted it would swing round to x +6.5.
        r.target.transform().set_euler_angles(euler);
        r.world.step(60);
        EXPECT_NEAR(r.offset().x, -6.5f, 0.05f) << "still behind where the car was heading";
        EXPECT_NEAR(r.offset().z, 0, 0.05f);
        EXPECT_GT(r.looking_at_target(), 0.95f);
    }
}

// What stands between the car and the camera: scenery brings the camera in front of it, another
// car does not.
TEST(CarChaseCamera, ComesInFrontOfSceneryBetweenItAndTheCarButNotOfOtherBodies) {
    for (const bool body : {false, true}) {
        SCOPED_TRACE(body ? "a body" : "a wall");
        Rig r;
        auto& cam = r.camera.add_component<platform::CarChaseCamera>();
        cam.target = &r.target;
        r.world.step(180);
        platform::GameObject& wall = r.world.create_object("wall");
        wall.transform().set_position(Vec3(6, 2, 20));  // 4 m behind the car, across its track
        wall.add_component<platform::BoxCollider>().size = Vec3(0.5f, 4, 10);
        if (body) wall.add_component<platform::Rigidbody>().isKinematic = true;
        r.world.step(120);
        if (body) {
            EXPECT_NEAR(r.offset().x, -6.5f, 0.05f);
        } else {
            // The wall is centred 4 m behind the car and 0.5 m thick, so its near face is at
            // offset -3.75. The second bound stops the camera from being pulled in closer than 3
            // m.
            EXPECT_GT(r.offset().x, -3.75f) << "in front of the wall";
            EXPECT_LT(r.offset().x, -3);
        }
        EXPECT_GT(r.looking_at_target(), 0.95f);
        // The wall gone, the camera eases back out.
        wall.set_active(false);
        r.world.step(180);
        EXPECT_NEAR(r.offset().x, -6.5f, 0.05f);
    }
}

TEST(SmoothFollow, EasesBehindAndAboveItsTarget) {
    Rig r;
    auto& follow = r.camera.add_component<platform::SmoothFollow>();
    follow.target = &r.target;
    r.world.step(1);
    const float first_height = r.offset().y;
    EXPECT_LT(first_height, follow.height);  // eases, does not jump
    r.world.step(600);
    EXPECT_NEAR(r.offset().x, -follow.distance, 0.05f);
    EXPECT_NEAR(r.offset().y, follow.height, 0.05f);
    EXPECT_GT(r.looking_at_target(), 0.99f);
}

TEST(AutoFollowCamera, FollowsUntilItsTargetIsCleared) {
    Rig r;
    auto& rig = r.camera.add_component<platform::AutoFollowCamera>();
    rig.set_target(&r.target);
    r.world.step(300);
    // This component brings its object to the target's own position, so the expected offset is
    // zero and not a following distance.
    EXPECT_NEAR(glm::length(r.offset()), 0, 0.05f);
    rig.clear_target();
    const Vec3 at = r.camera.transform().position();
    r.target.transform().translate(Vec3(50, 0, 0));
    r.world.step(60);
    EXPECT_EQ(r.camera.transform().position(), at);
}

TEST(BikeCamera, FollowsTheFollowedTransform) {
    Rig r;
    auto& cam = r.camera.add_component<platform::BikeCamera>();
    cam.target = &r.target;
    r.world.step(180);
    EXPECT_NEAR(r.offset().x, -cam.distance, 0.05f);
    EXPECT_NEAR(r.offset().y, cam.height, 0.05f);
    EXPECT_GT(r.looking_at_target(), 0.9f);
}

TEST(FollowCameras, WithoutATargetStayPut) {
    Rig r;
    // With all four on one object, a single component that moved without a target would shift it
    // off the origin.
    r.camera.add_component<platform::CarChaseCamera>();
    r.camera.add_component<platform::SmoothFollow>();
    r.camera.add_component<platform::BikeCamera>();
    r.camera.add_component<platform::AutoFollowCamera>();
    r.world.step(30);
    EXPECT_EQ(r.camera.transform().position(), Vec3(0));
}

}  // namespace
