#pragma once
// Driver inputs for a vehicle-physics controller: on-screen buttons set a pitch and a steering
// value that are forwarded every physics step; named input axes and buttons feed the rest. A
// named steering or pitch axis adds the keyboard and gamepad to those buttons, so a plane
// climbs on the Up arrow as on its Climb button.
#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class VehicleController;
}

namespace game {

class BasicInput : public platform::Component {
    TOLVANEER_COMPONENT(BasicInput)
public:
    platform::Ref<platform::VehicleController>
        vp;  // the controller on this object, found on the first frame
    std::string accelAxis, brakeAxis, steerAxis, ebrakeAxis;  // empty: not read
    std::string boostButton, upshiftButton, downshiftButton;  // empty: not read
    std::string pitchAxis, yawAxis, rollAxis;                 // empty: not read
    float pitch = 0;                                          // on-screen pedals: 1, −1 or 0
    float steer = 0;  // on-screen steering: 1 (right), −1 (left) or 0

    // Bound to the on-screen buttons' press and release events.
    void AccelDown();
    void BrakeDown();
    void PitchUp();
    void RightDown();
    void LeftDown();
    void SteerUp();

    void start() override;
    void update() override;
    void fixed_update() override;
};

}  // namespace game
