#include "platform/vehicles/driving_feel.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {
constexpr float kUprightShare = 0.6f;
}  // namespace

float upright_cornering(const std::vector<Vec3>& mounts, float wheel_radius, float grip_limit) {
    if (mounts.empty()) return grip_limit;
    float half_track = 0, grip_height = 0;
    for (const Vec3& m : mounts) {
        half_track = std::max(half_track, std::fabs(m.x));
        grip_height = std::max(grip_height, -(m.y - wheel_radius));
    }
    // A single track (a bike) is held up by its rider, not its wheels.
    if (half_track < 0.05f || grip_height < 0.05f) return grip_limit;
    return std::min(grip_limit, kUprightShare * kStandardGravity * half_track / grip_height);
}

float forward_speed(const Rigidbody* body) {
    return body ? glm::dot(body->velocity(), body->transform().forward()) : 0.0f;
}

float speed(const Rigidbody* body) { return body ? glm::length(body->velocity()) : 0.0f; }

// Releasing the pedal resets both the timer and the gate. Rolling backwards opens it without the
// wait.
bool ReverseGate::open(float pedal, float forward, float dt) {
    if (pedal <= 0) {
        stood_for_ = 0;
        open_ = false;
        return false;
    }
    if (forward < -kStandstillSpeed) open_ = true;  // already rolling backwards
    if (!open_ && forward < kStandstillSpeed) {
        stood_for_ += dt;
        open_ = stood_for_ >= kStandFor;
    }
    return open_;
}

}  // namespace platform
