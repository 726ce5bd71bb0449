#include "vehicles/camera_controller.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/world.h"
#include "vehicles/input_manager.h"

namespace game {

namespace {
constexpr float kMaxPitch = 15;
constexpr float kMaxRoll = 45;
}  // namespace

TOLVANEER_DESCRIBE(CameraController, "CameraController") {
    d.field("_lerpRate", &CameraController::_lerpRate)
        .field("_xRotation", &CameraController::_xRotation)
        .operation("Rotate", &CameraController::Rotate);
}

void CameraController::Rotate(float xMovement, float /*yMovement*/) { _xRotation += xMovement; }

void CameraController::start() {
    listener_ = world().system<InputManager>().MouseMoved.add_listener(
        [this](float x, float y) { Rotate(x, y); });
}

void CameraController::on_destroy() {
    if (listener_ == 0) return;
    if (auto* input = world().find_system<InputManager>())
        input->MouseMoved.remove_listener(listener_);
    listener_ = 0;
}

void CameraController::update() {
    // lerp towards rest, its factor held to [0, 1]
    _xRotation += (0 - _xRotation) * std::clamp(_lerpRate, 0.0f, 1.0f);
    platform::Transform& t = transform();
    const platform::Vec3 e = t.euler_angles() + platform::Vec3(0, _xRotation, 0);
    // Euler angles read back in [0, 360); the limits are about the signed angle, so a small
    // negative pitch (355°) clamps to 0, not to 15.
    t.set_euler_angles({std::clamp(platform::signed_degrees(e.x), 0.0f, kMaxPitch), e.y,
                        std::clamp(platform::signed_degrees(e.z), 0.0f, kMaxRoll)});
}

}  // namespace game
