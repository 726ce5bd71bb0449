#pragma once
// The sound of a vehicle: its engine note rises with the speed and swells with the throttle, its
// tyres squeal while they slide sideways on the ground, and every hit knocks, louder the harder.
// The speed and throttle come from the car, bike or vehicle controller on the same object. While
// the game is paused (time scale 0) the engine and tyres are silent.
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/vehicles/driven_vehicle.h"

namespace platform {

class AudioSource;
class Rigidbody;

class VehicleSound : public Component {
    TOLVANEER_COMPONENT(VehicleSound)
public:
    Ref<AudioSource> engine;  // plays a looping engine clip
    Ref<AudioSource> tyres;   // plays a looping squeal
    float idlePitch = 0.7f;
    float topPitch = 2.2f;
    float topSpeed = 30;  // m/s at which the note reaches `topPitch`
    float idleVolume = 0.25f;
    float fullVolume = 0.7f;  // at full throttle
    float squealSlip = 5;     // m/s of sideways slide for the loudest squeal
    float squealVolume = 0.5f;
    Ref<AudioSource>
        impacts;  // a source of its own: the others' volume and pitch follow the engine
    AudioClip impactSound;
    float hardImpact = 15;  // m/s of closing speed for the loudest knock
    float impactVolume = 0.9f;

    void start() override;
    void update() override;
    void on_collision_enter(const Collision& collision) override;

    // The speed along the vehicle in m/s, which the note follows with the throttle.
    float forward_speed() const;

private:
    DrivenVehicle vehicle_;
    Ref<Rigidbody> body_;
    float smoothed_throttle_ = 0;
    double last_impact_ = -1;
};

}  // namespace platform
