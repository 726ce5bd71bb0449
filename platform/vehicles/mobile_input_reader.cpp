/*
 * Reads the on-screen controls each physics step and writes their state to a vehicle controller as
 * full or zero inputs. All inputs are written each time, so letting go of a control clears its
 * input on the next step.
 */
#include "platform/vehicles/mobile_input_reader.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/vehicles/vehicle_controller.h"

namespace platform {

namespace {
// A control that is not assigned reads as released.
float held(const Ref<PointerTrigger>& control) { return control && control->held() ? 1.0f : 0.0f; }
}  // namespace

TOLVANEER_DESCRIBE(MobileInputReader, "MobileInputReader") {
    d.field("vehicle", &MobileInputReader::vehicle)
        .field("accelControl", &MobileInputReader::accelControl)
        .field("brakeControl", &MobileInputReader::brakeControl)
        .field("leftControl", &MobileInputReader::leftControl)
        .field("rightControl", &MobileInputReader::rightControl)
        .field("handbrakeControl", &MobileInputReader::handbrakeControl)
        .field("boostControl", &MobileInputReader::boostControl);
}

void MobileInputReader::start() {
    // An authored vehicle takes precedence over the one on this object.
    if (!vehicle) vehicle = get_component<VehicleController>();
}

void MobileInputReader::fixed_update() {
    if (!vehicle) return;
    vehicle->set_accelerate_input(held(accelControl));
    vehicle->set_brake_input(held(brakeControl));
    // Right alone gives 1, left alone −1, and both together cancel to 0.
    vehicle->set_steer_input(held(rightControl) - held(leftControl));
    vehicle->set_ebrake_input(held(handbrakeControl));
    vehicle->set_boost_button(held(boostControl) > 0);
}

}  // namespace platform
