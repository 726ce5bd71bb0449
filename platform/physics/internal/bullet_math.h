#pragma once
// Conversions between the engine's maths and Bullet's, and the tuning the physics package shares.
// Internal to platform/physics: only its .cpp files include this, so Bullet stays out of every
// header the rest of the engine and the game see.
#include <btBulletDynamicsCommon.h>

#include "platform/math.h"

namespace platform::physics_detail {

inline btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat quat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform bt(const Vec3& p, const Quat& q) { return btTransform(bt(q), bt(p)); }

inline int clamp_layer(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

inline constexpr float kMinExtent = 1e-3f;
inline constexpr float kMinMass = 1e-7f;
// Slow movers (a car creeping into a parking zone) must not fall asleep.
inline constexpr float kSleepLinear = 0.05f;
inline constexpr float kSleepAngular = 0.05f;
// The solver's passes over a group of contacts end early once the squared impulse changes of a
// pass sum to less than this (kg·m/s)².
inline constexpr float kSolverResidual = 1e-5f;

inline constexpr short kDefaultGroup = btBroadphaseProxy::DefaultFilter;
inline constexpr short kStaticGroup = btBroadphaseProxy::StaticFilter;
inline constexpr short kKinematicGroup = btBroadphaseProxy::KinematicFilter;
inline constexpr short kAllGroups = btBroadphaseProxy::AllFilter;

}  // namespace platform::physics_detail
