#pragma once
// The controller that drives a vehicle, whichever kind it has (car, bike or vehicle controller),
// for what follows how the vehicle is driven without driving it (its sound and its particles) and
// for what stops a vehicle being driven at all (a wreck).
#include "platform/handle.h"

namespace platform {

class BikeController;
class CarController;
class GameObject;
class VehicleController;

struct DrivenVehicle {
    Ref<CarController> car;
    Ref<BikeController> bike;
    Ref<VehicleController> vehicle;

    // The controllers on `object`.
    static DrivenVehicle on(GameObject& object);

    bool found() const;
    // 0 … 1 as the vehicle is driven now: the accelerator either way, a bike's pedal either way
    // (its keys and on-screen pedals included), a plane's throttle; 0 without a controller or
    // with it switched off (a wreck).
    float throttle() const;
    // Whether a wheel touches the ground.
    bool grounded() const;
    // Switches off every controller found: the vehicle is driven no further and answers no
    // input, whatever its kind. A car, truck or bike skids to a stop on its locked wheels
    // (WreckSkid).
    void switch_off() const;
};

}  // namespace platform
