/*
 * Moves an object straight towards its destination by setting its position each frame, with no
 * path search or physics. Each update derives a speed from the ground distance left, moves by it,
 * then turns the object towards its travel. Without a destination the wanted speed is 0, so the
 * agent stops in that same update.
 */
#include "platform/vehicles/navigation_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/vehicles/follow_math.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(NavigationAgent, "NavigationAgent") {
    d.field("speed", &NavigationAgent::speed)
        .field("angularSpeed", &NavigationAgent::angularSpeed)
        .field("acceleration", &NavigationAgent::acceleration)
        .field("stoppingDistance", &NavigationAgent::stoppingDistance);
}

void NavigationAgent::set_destination(const Vec3& point) {
    destination_ = point;
    has_destination_ = true;
}

void NavigationAgent::reset_path() { has_destination_ = false; }

float NavigationAgent::remaining_distance() const {
    if (!has_destination_) return 0;
    const Vec3 d = destination_ - transform().position();
    return std::sqrt(d.x * d.x + d.z * d.z);
}

void NavigationAgent::update() {
    const float dt = static_cast<float>(world().time().delta);
    // A zero step would otherwise divide by zero in room / dt.
    if (!(dt > 0)) return;
    Transform& t = transform();
    const float remaining = remaining_distance();
    float wanted_speed = 0;
    Vec3 dir(0);
    if (has_destination_ && remaining > stoppingDistance) {
        const Vec3 d = destination_ - t.position();
        dir = Vec3(d.x, 0, d.z) / remaining;
        // Slow down so as to come to rest at the stopping distance, not beyond it.
        const float room = remaining - stoppingDistance;
        // The smallest of three limits wins: cruising speed, the speed that can still be braked
        // away (8 m/s² over 0.25 m allows 2 m/s), and the speed that covers the room in exactly
        // this frame.
        wanted_speed =
            std::min({std::max(speed, 0.0f), std::sqrt(2 * acceleration * room), room / dt});
    }
    const float current = glm::length(velocity_);
    const float next =
        current + std::clamp(wanted_speed - current, -acceleration * dt, acceleration * dt);
    // Only speeding up is limited by acceleration; a lower wanted speed applies at once, or the
    // agent would overrun its stop.
    const float step_speed = wanted_speed < current ? wanted_speed : next;
    velocity_ = dir * step_speed;
    t.set_position(t.position() + velocity_ * dt);

    if (step_speed > 0.01f) {
        const float yaw = euler_from_quat(t.rotation()).y;
        const float goal = follow::heading(dir);
        // Wraps to the short way round: from yaw 350 to goal 10 gives 20, not −340.
        float diff = std::fmod(goal - yaw + 540.0f, 360.0f) - 180.0f;
        const float turn = angularSpeed * dt;
        diff = std::clamp(diff, -turn, turn);
        // Pitch and roll are set to zero, keeping the object upright.
        t.set_euler_angles(Vec3(0, yaw + diff, 0));
    }
}

}  // namespace platform
