#include "platform/vehicles/drive_particles.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/type_info.h"
#include "platform/vehicles/driving_feel.h"

namespace platform {

TOLVANEER_DESCRIBE(DriveParticles, "DriveParticles") {
    d.field("idleRate", &DriveParticles::idleRate)
        .field("throttleRate", &DriveParticles::throttleRate)
        .field("speedRate", &DriveParticles::speedRate)
        .field("minSpeed", &DriveParticles::minSpeed);
}

void DriveParticles::start() {
    particles_ = game_object().get_component<ParticleSystem>();
    // Begins at the parent, so a controller on this object itself is not considered. The body is
    // taken from the same ancestor as the controller.
    for (Transform* t = transform().parent(); t && !vehicle_.found(); t = t->parent()) {
        vehicle_ = DrivenVehicle::on(t->game_object());
        body_ = t->game_object().get_component<Rigidbody>();
    }
    update();  // before the system's first emission
}

float DriveParticles::rate() const {
    const float speed = platform::speed(body_.get());
    const float dust = vehicle_.grounded() ? std::max(speed - minSpeed, 0.0f) * speedRate : 0;
    return idleRate + std::clamp(vehicle_.throttle(), 0.0f, 1.0f) * throttleRate + dust;
}

void DriveParticles::update() {
    if (particles_ && vehicle_.found()) particles_->rate_over_time = rate();
}

}  // namespace platform
