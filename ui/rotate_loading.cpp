/*
 * Turns the object about z on each update by speed / 75 degrees, so 150 gives 2 degrees a frame.
 */
#include "ui/rotate_loading.h"

#include "platform/game_object.h"
#include "platform/type_info.h"

namespace game {

namespace {
constexpr float kSpeedPerDegree = 75;
}  // namespace

TOLVANEER_DESCRIBE(RotateLoading, "RotateLoading") { d.field("speed", &RotateLoading::speed); }

void RotateLoading::update() { transform().rotate(platform::Vec3(0, 0, speed / kSpeedPerDegree)); }

}  // namespace game
