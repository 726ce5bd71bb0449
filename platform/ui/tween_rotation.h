#pragma once
// Turns its object's local rotation between two sets of Euler angles (degrees). The angles are
// blended, not the rotations, so (0, 300, 0) to (0, 360, 0) turns 60 degrees the short way.
#include "platform/math.h"
#include "platform/ui/tween.h"

namespace platform {

class TweenRotation : public Tween {
    TOLVANEER_COMPONENT(TweenRotation)
public:
    Vec3 from{0};
    Vec3 to{0};

protected:
    void apply(float factor) override;
};

}  // namespace platform
