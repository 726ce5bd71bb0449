#pragma once
// Sets how fast the ParticleSystem on its object emits from how the vehicle above it is driven:
// `idleRate` particles a second while it stands, `throttleRate` more at full throttle (exhaust),
// and `speedRate` more for every m/s of ground speed beyond `minSpeed` while a wheel touches the
// ground (dust thrown up by the tyres). The vehicle is the nearest car, bike or vehicle controller
// above the object; without one the system keeps its authored rate.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/vehicles/driven_vehicle.h"

namespace platform {

class ParticleSystem;
class Rigidbody;

class DriveParticles : public Component {
    TOLVANEER_COMPONENT(DriveParticles)
public:
    float idleRate = 0;
    float throttleRate = 0;
    float speedRate = 0;
    float minSpeed = 4;  // m/s

    void start() override;
    void update() override;

    // Particles a second for the vehicle as it is now.
    float rate() const;

private:
    DrivenVehicle vehicle_;
    Ref<Rigidbody> body_;
    Ref<ParticleSystem> particles_;
};

}  // namespace platform
