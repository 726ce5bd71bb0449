#pragma once
// Frame-rate independent easing shared by the package cameras.
#include <cmath>

#include "platform/math.h"

namespace platform::follow {

// The share of the remaining distance to cover this frame at `rate` per second.
inline float ease(float rate, double dt) { return 1.0f - std::exp(-rate * static_cast<float>(dt)); }

// The heading in degrees of a direction on the ground plane (0 along +z, 90 along +x).
inline float heading(const Vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }

// The level unit direction a heading in degrees points along, as heading() reads it.
inline Vec3 along(float heading_degrees) {
    const float r = glm::radians(heading_degrees);
    return {std::sin(r), 0, std::cos(r)};
}

// Moves angle a towards b by share t the short way round, in degrees.
inline float ease_angle(float a, float b, float t) {
    float diff = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return a + diff * t;
}

}  // namespace platform::follow
