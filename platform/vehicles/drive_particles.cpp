#include "platform/vehicles/drive_particles.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/type_info.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/vehicle_controller.h"

namespace platform {

TOLVANEER_DESCRIBE(DriveParticles, "DriveParticles") {
    d.field("idleRate", &DriveParticles::idleRate)
        .field("throttleRate", &DriveParticles::throttleRate)
        .field("speedRate", &DriveParticles::speedRate)
        .field("minSpeed", &DriveParticles::minSpeed);
}

void DriveParticles::start() {
    particles_ = game_object().get_component<ParticleSystem>();
    for (Transform* t = transform().parent(); t && !car_ && !bike_ && !vehicle_; t = t->parent()) {
        GameObject& o = t->game_object();
        car_ = o.get_component<CarController>();
        bike_ = o.get_component<BikeController>();
        vehicle_ = o.get_component<VehicleController>();
        body_ = o.get_component<Rigidbody>();
    }
    update();  // before the system's first emission
}

float DriveParticles::throttle() const {
    if (car_) return std::abs(car_->accel_input());
    if (bike_) return std::abs(bike_->throttle_input());
    if (vehicle_)
        return vehicle_->mode == VehicleMode::Flight ? vehicle_->throttle()
                                                     : std::abs(vehicle_->inputs().accelerate);
    return 0;
}

bool DriveParticles::grounded() const {
    if (car_) return car_->wheels().grounded_count() > 0;
    if (bike_) return bike_->wheels().grounded_count() > 0;
    if (vehicle_) return vehicle_->grounded();
    return false;
}

float DriveParticles::rate() const {
    const float speed = body_ ? glm::length(body_->velocity()) : 0;
    const float dust = grounded() ? std::max(speed - minSpeed, 0.0f) * speedRate : 0;
    return idleRate + std::clamp(throttle(), 0.0f, 1.0f) * throttleRate + dust;
}

void DriveParticles::update() {
    if (particles_ && (car_ || bike_ || vehicle_)) particles_->rate_over_time = rate();
}

}  // namespace platform
