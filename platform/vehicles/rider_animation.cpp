/*
 * Each frame eases two angles towards the bike's steer and throttle inputs and applies them on top
 * of the local rotation captured at start, so the pose never accumulates drift.
 */
#include "platform/vehicles/rider_animation.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/follow_math.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(RiderAnimation, "RiderAnimation") {
    d.field("bike", &RiderAnimation::bike)
        .field("leanAngle", &RiderAnimation::leanAngle)
        .field("crouchAngle", &RiderAnimation::crouchAngle)
        .field("response", &RiderAnimation::response);
}

void RiderAnimation::start() {
    rest_ = transform().local_rotation();
    // An authored bike skips this climb, which begins at the rider's own object and may end with
    // none found.
    for (Transform* t = &transform(); t && !bike; t = t->parent())
        bike = t->game_object().get_component<BikeController>();
}

void RiderAnimation::update() {
    if (!bike) return;
    const float share = follow::ease(response, world().time().delta);
    // With leanAngle 15, half steer settles at 7.5 degrees.
    lean_ += (bike->steer_input() * leanAngle - lean_) * share;
    crouch_ += (bike->throttle_input() * crouchAngle - crouch_) * share;
    // Crouch pitches forward (about +x), a lean to the right turns about −z.
    transform().set_local_rotation(rest_ * quat_from_euler(Vec3(crouch_, 0, -lean_)));
}

}  // namespace platform
