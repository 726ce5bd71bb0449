#pragma once
// The model of one ray-cast wheel: an object under the vehicle that sits where the wheel's
// suspension holds it, turns with the steering and rolls with the ground speed, after every frame's
// physics. `wheel` indexes the wheel list of the nearest car, bike or vehicle controller above the
// object (its `wheelPositions`; a bike's front wheel is 0, its rear 1). The model's axle is its x.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {

class BikeController;
class CarController;
class RaycastWheels;
class VehicleController;

class WheelVisual : public Component {
    TOLVANEER_COMPONENT(WheelVisual)
public:
    int wheel = 0;

    void start() override;
    void late_update() override;

private:
    const RaycastWheels* wheels() const;
    Transform* vehicle() const;

    Ref<CarController> car_;
    Ref<BikeController> bike_;
    Ref<VehicleController> vehicle_;
};

}  // namespace platform
