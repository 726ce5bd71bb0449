#pragma once
// The car-controller package's AI driver: steers the CarController on its object towards a target
// object and keeps its foot down; far off its line it slows to a speed it can turn at, and close
// behind it reverses onto the target, so an enemy car closes in on the player and rams it.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {

class CarController;
class GameObject;

class CarAiDriver : public Component {
    TOLVANEER_COMPONENT(CarAiDriver)
public:
    Ref<GameObject> target;
    float steerSensitivity = 0.05f;  // steer per degree of heading error
    float cautiousAngle = 50;  // degrees off the target's bearing at which the driver eases off
    float cautiousThrottle = 0.4f;  // throttle while easing off
    float reverseDistance = 4;      // metres: a target this close and behind is reversed onto

    void set_target(GameObject* object) { target = object; }

    void start() override;
    void fixed_update() override;
    void on_disable() override;

private:
    Ref<CarController> car_;
};

}  // namespace platform
