#include "platform/vehicles/car_ai_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/vehicles/car_controller.h"

namespace platform {

TOLVANEER_DESCRIBE(CarAiDriver, "CarAiDriver") {
    d.field("target", &CarAiDriver::target)
        .field("steerSensitivity", &CarAiDriver::steerSensitivity)
        .field("cautiousAngle", &CarAiDriver::cautiousAngle)
        .field("cautiousThrottle", &CarAiDriver::cautiousThrottle)
        .field("reverseDistance", &CarAiDriver::reverseDistance);
}

void CarAiDriver::start() { car_ = get_component<CarController>(); }

void CarAiDriver::fixed_update() {
    if (!car_) return;
    if (!target) {
        car_->move(0, 0, 1, 0);
        return;
    }
    const Transform& t = transform();
    const Vec3 local = t.inverse_transform_point(target->transform().position());
    const float distance = std::sqrt(local.x * local.x + local.z * local.z);
    // Signed bearing of the target, positive to the right.
    const float bearing = glm::degrees(std::atan2(local.x, local.z));
    if (local.z < 0 && distance < reverseDistance) {
        // Close behind: back onto it, steering the other way round.
        car_->move(std::clamp(-bearing * steerSensitivity, -1.0f, 1.0f), -1, 0, 0);
        return;
    }
    const float steer = std::clamp(bearing * steerSensitivity, -1.0f, 1.0f);
    if (std::fabs(bearing) <= cautiousAngle) {
        car_->move(steer, 1, 0, 0);
        return;
    }
    // Far off its line: slow to a speed at which it can turn round within the gap.
    const float turning_speed = std::max(6.0f, distance * 0.5f);
    const bool too_fast = car_->forward_speed() > turning_speed;
    car_->move(steer, too_fast ? 0.0f : cautiousThrottle, too_fast ? 0.6f : 0.0f, 0);
}

void CarAiDriver::on_disable() {
    // A wrecked enemy must not drive on with its last inputs.
    if (car_) car_->move(0, 0, 1, 0);
}

}  // namespace platform
