#pragma once
// The motorbike package's rider: a child of the bike that leans with the steering and crouches
// under throttle. The game shows and hides its object when a bike is handed over.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace platform {

class BikeController;

class RiderAnimation : public Component {
    TOLVANEER_COMPONENT(RiderAnimation)
public:
    Ref<BikeController> bike;  // the nearest bike controller above this object when not authored
    float leanAngle = 15;      // degrees into a turn at full steer
    float crouchAngle = 10;    // degrees forward at full throttle
    float response = 8;        // per second

    void start() override;
    void update() override;

private:
    Quat rest_{1, 0, 0, 0};
    float lean_ = 0, crouch_ = 0;
};

}  // namespace platform
