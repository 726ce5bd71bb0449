#pragma once
// The engine's maths types. Angles are degrees wherever the game sees them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// m/s²: how fast anything falls, the pull the physics world simulates and what the game's own
// sums about falling and lift work with.
inline constexpr float kStandardGravity = 9.81f;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quat quat_from_euler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), in the same convention.
Vec3 euler_from_quat(const Quat& q);
// An angle in degrees brought into [0, 360).
float wrap_degrees(float degrees);
// An angle in degrees brought into (-180, 180], as a tilt or a turn either way reads.
float signed_degrees(float degrees);

}  // namespace platform
