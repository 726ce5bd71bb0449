#pragma once
// A trailer towed by a tractor: a kinematic body whose kingpin rides on the tractor's hitch while
// its axle trails after it, so the trailer swings in behind on a corner and folds when backed.
// It stays level and turns about the vertical only; being kinematic it pushes what it meets, and
// the tractor itself when the two fold into each other.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace platform {

class GameObject;

class TrailerHitch : public Component {
    TOLVANEER_COMPONENT(TrailerHitch)
public:
    Ref<GameObject> tractor;  // the towing vehicle; without it the trailer stands
    Vec3 hitch{0, 0, -3};     // the tractor's coupling, in the tractor's frame
    Vec3 kingpin{0, 0, 3};    // the trailer's coupling, in its own frame
    float axle = -2;          // local z of the trailer's axle

    void fixed_update() override;
};

}  // namespace platform
