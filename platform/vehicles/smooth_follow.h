#pragma once
// The standard smooth-follow camera: stays `distance` behind and `height` above its target,
// easing its height and heading towards the target's, and always looks at the target.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {

class GameObject;

class SmoothFollow : public Component {
    TOLVANEER_COMPONENT(SmoothFollow)
public:
    Ref<GameObject> target;
    float distance = 10;        // metres
    float height = 5;           // metres
    float rotationDamping = 3;  // per second
    float heightDamping = 2;    // per second

    void late_update() override;
};

}  // namespace platform
