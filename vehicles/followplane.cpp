/*
 * Places this object above its target each frame and copies the target's yaw; without a target it
 * stays put.
 */
#include "vehicles/followplane.h"

#include "platform/game_object.h"
#include "platform/type_info.h"

namespace game {

TOLVANEER_DESCRIBE(followplane, "followplane") { d.field("planeTarget", &followplane::planeTarget); }

void followplane::update() {
    if (!planeTarget) return;
    platform::Transform& own = transform();
    const platform::Transform& followed = planeTarget->transform();
    own.set_position(followed.position() + platform::Vec3(0, kHeight, 0));
    // Its own x and z angles are written back, so the target's pitch and roll never tilt it.
    const platform::Vec3 angles = own.euler_angles();
    own.set_euler_angles(platform::Vec3(angles.x, followed.euler_angles().y, angles.z));
}

}  // namespace game
