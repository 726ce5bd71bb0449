#include "platform/vehicles/vehicle_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/type_info.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/driving_feel.h"
#include "platform/vehicles/follow_math.h"
#include "platform/world.h"

namespace platform {

namespace {

constexpr double kImpactGap = 0.15;  // seconds: one crash rattles once, not per contact point

}  // namespace

TOLVANEER_DESCRIBE(VehicleSound, "VehicleSound") {
    d.field("engine", &VehicleSound::engine)
        .field("tyres", &VehicleSound::tyres)
        .field("idlePitch", &VehicleSound::idlePitch)
        .field("topPitch", &VehicleSound::topPitch)
        .field("topSpeed", &VehicleSound::topSpeed)
        .field("idleVolume", &VehicleSound::idleVolume)
        .field("fullVolume", &VehicleSound::fullVolume)
        .field("squealSlip", &VehicleSound::squealSlip)
        .field("squealVolume", &VehicleSound::squealVolume)
        .field("impacts", &VehicleSound::impacts)
        .field("impactSound", &VehicleSound::impactSound)
        .field("hardImpact", &VehicleSound::hardImpact)
        .field("impactVolume", &VehicleSound::impactVolume);
}

void VehicleSound::start() {
    vehicle_ = DrivenVehicle::on(game_object());
    body_ = game_object().get_component<Rigidbody>();
}

float VehicleSound::forward_speed() const { return platform::forward_speed(body_.get()); }

void VehicleSound::update() {
    const bool paused = world().time().scale <= 0;
    // Unscaled time keeps the throttle easing even while the game is paused and the volumes are
    // held at zero.
    const float share = follow::ease(6, world().time().unscaled_delta);
    smoothed_throttle_ += (vehicle_.throttle() - smoothed_throttle_) * share;
    if (engine) {
        // The absolute value lets reversing raise the revs too, and the floor on topSpeed avoids
        // dividing by zero.
        const float revs =
            std::clamp(std::abs(forward_speed()) / std::max(topSpeed, 0.1f), 0.0f, 1.0f);
        // A little extra pitch under throttle, as an engine revs before the speed follows.
        engine->pitch = idlePitch + (topPitch - idlePitch) * revs + 0.15f * smoothed_throttle_;
        engine->volume = paused ? 0 : idleVolume + (fullVolume - idleVolume) * smoothed_throttle_;
    }
    if (tyres) {
        const float slide = body_ ? std::abs(glm::dot(body_->velocity(), transform().right())) : 0;
        // The first 1 m/s of slide is silent: with squealSlip 4, a 3 m/s slide gives (3 - 1) / 4,
        // half the squeal volume.
        const float squeal = vehicle_.grounded()
                                 ? std::clamp((slide - 1) / std::max(squealSlip, 0.1f), 0.0f, 1.0f)
                                 : 0;
        tyres->volume = paused ? 0 : squealVolume * squeal;
    }
}

void VehicleSound::on_collision_enter(const Collision& collision) {
    if (impactSound.empty() || !impacts) return;
    const double now = world().time().realtime;
    if (now - last_impact_ < kImpactGap) return;
    const float strength = std::clamp(
        glm::length(collision.relative_velocity) / std::max(hardImpact, 0.1f), 0.0f, 1.0f);
    // Returning before the time is stored means a light touch can't silence a real crash just
    // after it. With hardImpact 10, a 0.9 m/s contact scores 0.09 and is dropped.
    if (strength < 0.1f) return;  // settling on the ground is no crash
    last_impact_ = now;
    impacts->play_one_shot(impactSound, impactVolume * strength);
}

}  // namespace platform
