/*
 * Blends the rig part of the way towards its target each frame, with separate shares for position
 * and rotation, so it trails the target instead of being fixed to it.
 */
#include "platform/vehicles/auto_follow_camera.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/vehicles/follow_math.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(AutoFollowCamera, "AutoFollowCamera") {
    d.field("target", &AutoFollowCamera::target)
        .field("moveSpeed", &AutoFollowCamera::moveSpeed)
        .field("turnSpeed", &AutoFollowCamera::turnSpeed)
        .field("followTilt", &AutoFollowCamera::followTilt);
}

void AutoFollowCamera::late_update() {
    if (!target) return;
    const Transform& focus = target->transform();
    Transform& t = transform();
    const double dt = world().time().delta;
    t.set_position(glm::mix(t.position(), focus.position(), follow::ease(moveSpeed, dt)));
    Quat wanted = focus.rotation();
    // Only the heading is kept, as a turn about y, so a pitching or rolling target leaves the rig
    // level.
    if (!followTilt) wanted = quat_from_euler(Vec3(0, follow::heading(focus.forward()), 0));
    t.set_rotation(glm::slerp(t.rotation(), wanted, follow::ease(turnSpeed, dt)));
}

}  // namespace platform
