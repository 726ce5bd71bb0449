/*
 * Registers the direction flag under its name with the platform.
 */
#include "core/tween_controller.h"

#include "platform/type_info.h"

namespace game {

TOLVANEER_DESCRIBE(TweenController, "TweenController") { d.field("isForward", &TweenController::isForward); }

}  // namespace game
