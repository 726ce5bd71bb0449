#pragma once
// The vehicle-physics package's mobile input reader: feeds the VehicleController on its object
// from held on-screen controls every fixed step. Disabled, it feeds nothing (a vehicle handed over
// keeps its last inputs, which its drag holds at rest).
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {

class PointerTrigger;
class VehicleController;

class MobileInputReader : public Component {
    TOLVANEER_COMPONENT(MobileInputReader)
public:
    Ref<VehicleController> vehicle;  // the controller on the same object when not authored
    Ref<PointerTrigger> accelControl;
    Ref<PointerTrigger> brakeControl;
    Ref<PointerTrigger> leftControl;
    Ref<PointerTrigger> rightControl;
    Ref<PointerTrigger> handbrakeControl;
    Ref<PointerTrigger> boostControl;

    void start() override;
    void fixed_update() override;
};

}  // namespace platform
