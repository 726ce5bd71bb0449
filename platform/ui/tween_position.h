#pragma once
// Moves its object between two positions: a UI object's anchored position (x and y), any other
// object's local position.
#include "platform/math.h"
#include "platform/ui/tween.h"

namespace platform {

class TweenPosition : public Tween {
    TOLVANEER_COMPONENT(TweenPosition)
public:
    Vec3 from{0};
    Vec3 to{0};

protected:
    void apply(float factor) override;
};

}  // namespace platform
