#pragma once
// A camera rig turned by dragging the pointer: horizontal movement adds yaw that decays back to
// rest, and the rig's pitch and roll are held within fixed limits.
#include <cstdint>

#include "platform/component.h"

namespace game {

class CameraController : public platform::Component {
    TOLVANEER_COMPONENT(CameraController)
public:
    float _lerpRate = 0;   // share of the pending yaw taken away each frame; authored
    float _xRotation = 0;  // pending yaw, degrees

    void Rotate(float xMovement, float yMovement);

    void start() override;
    void update() override;
    void on_destroy() override;

private:
    uint32_t listener_ = 0;
};

}  // namespace game
