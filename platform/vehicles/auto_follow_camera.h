#pragma once
// The standard auto-follow camera rig: moves to its target's position and turns to its heading,
// both smoothly. With no target (cleared after a crash) it stays where it is.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {

class GameObject;

class AutoFollowCamera : public Component {
    TOLVANEER_COMPONENT(AutoFollowCamera)
public:
    Ref<GameObject> target;
    float moveSpeed = 3;  // per second
    float turnSpeed = 1;  // per second
    bool followTilt =
        true;  // follows the target's pitch and roll too (a plane), not just its heading

    void set_target(GameObject* object) { target = object; }
    void clear_target() { target.reset(); }

    void late_update() override;
};

}  // namespace platform
