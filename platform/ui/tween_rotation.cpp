/*
 * Blends the Euler angles component by component with the tween's factor and sets them as the
 * local rotation.
 */
#include "platform/ui/tween_rotation.h"

#include "platform/game_object.h"

namespace platform {

TOLVANEER_DESCRIBE(TweenRotation, "TweenRotation") {
    d.field("from", &TweenRotation::from).field("to", &TweenRotation::to);
    describe_tween_timing(d);
}

void TweenRotation::apply(float factor) {
    transform().set_local_euler_angles(glm::mix(from, to, factor));
}

}  // namespace platform
