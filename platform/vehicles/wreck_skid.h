#pragma once
// What is left of a wrecked vehicle's wheels: its engine dead and its wheels locked or broken, the
// body comes down on its own collider and scrapes along the ground to a stop within a few tens of
// metres, instead of sliding on as on ice. DrivenVehicle::switch_off puts one on every wreck that
// runs on wheels; it acts while the vehicle's controllers stay off.
#include "platform/component.h"
#include "platform/vehicles/raycast_wheels.h"

namespace platform {

class WreckSkid : public Component {
    TOLVANEER_COMPONENT(WreckSkid)
public:
    // m/s² the scrape takes out of the wreck's slide with every wheel on the ground, on top of
    // what its collider's own friction on the ground takes: together about what locked tyres
    // take on tarmac.
    float deceleration = 5;

    void start() override;
    void fixed_update() override;

private:
    RaycastWheels wheels_;
};

}  // namespace platform
