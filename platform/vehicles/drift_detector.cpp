/*
 * Measures each physics step how far the body's travel points away from its heading and adds up
 * the time the angle stays above the limit. Once that time reaches the hold, listeners are invoked
 * on each further sliding step.
 */
#include "platform/vehicles/drift_detector.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(DriftDetector, "DriftDetector") {
    d.field("slipAngle", &DriftDetector::slipAngle)
        .field("minSpeed", &DriftDetector::minSpeed)
        .field("holdSeconds", &DriftDetector::holdSeconds)
        .field("onDrift", &DriftDetector::onDrift);
}

float DriftDetector::slip_degrees(const Vec3& forward, const Vec3& velocity, float min_speed) {
    const Vec3 travel(velocity.x, 0, velocity.z);
    const Vec3 heading(forward.x, 0, forward.z);
    const float speed = glm::length(travel);
    // Also keeps the division below from a zero speed when min_speed is 0, and rejects a heading
    // that points straight up or down.
    if (speed < min_speed || speed <= 0 || glm::length(heading) <= 0) return 0;
    const float cosine = glm::dot(travel / speed, glm::normalize(heading));
    // Sliding backwards is no drift: only the sideways part of the travel counts.
    return glm::degrees(std::asin(std::sqrt(std::max(0.0f, 1 - cosine * cosine))));
}

void DriftDetector::fixed_update() {
    const auto* body = get_component<Rigidbody>();
    if (!body) return;
    if (slip_degrees(transform().forward(), body->velocity(), minSpeed) <= slipAngle) {
        // A single step at or under the limit restarts the count.
        sliding_for_ = 0;
        return;
    }
    sliding_for_ += world().time().fixed_delta;
    if (sliding_for_ >= holdSeconds - 1e-9) onDrift.invoke();
}

}  // namespace platform
