#pragma once
// A simulated body. The colliders on its object and on its children (down to any child with a
// Rigidbody of its own) make up its shape; its object's origin is its centre of mass. A dynamic
// body moves its object's transform after each fixed step; a kinematic body follows its object's
// transform and pushes dynamic bodies out of its way. Moving a dynamic body's transform from game
// code teleports it.
#include "platform/math.h"
#include "platform/physics/simulated.h"
#include "platform/type_info.h"

namespace platform {

namespace physics_detail {
struct BodySlot;
}

enum class ForceMode {
    Force,           // newtons, over the coming fixed step
    Acceleration,    // metres per second squared, over the coming step, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

// Bits of Rigidbody::constraints (authored as their sum).
enum RigidbodyConstraints : int {
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
};

class Rigidbody : public Simulated<Rigidbody, physics_detail::BodySlot> {
    TOLVANEER_COMPONENT(Rigidbody)
public:
    float mass = 1;             // kilograms
    float drag = 0;             // linear damping per second; 1000 brings a body to rest at once
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = 0;  // RigidbodyConstraints bits

    // Metres per second, world frame.
    Vec3 velocity() const;
    void set_velocity(const Vec3& v);
    // Radians per second about world axes.
    Vec3 angular_velocity() const;
    void set_angular_velocity(const Vec3& w);
    // Velocity of a world point moving with the body.
    Vec3 point_velocity(const Vec3& world_point) const;

    void add_force(const Vec3& force, ForceMode mode = ForceMode::Force);
    void add_force_at_position(const Vec3& force, const Vec3& world_point,
                               ForceMode mode = ForceMode::Force);
    void add_relative_force(const Vec3& local_force, ForceMode mode = ForceMode::Force);
    void add_torque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void add_relative_torque(const Vec3& local_torque, ForceMode mode = ForceMode::Force);

    // A body at rest stops being simulated until something touches or moves it.
    bool is_sleeping() const;
    void wake_up();

private:
    friend class PhysicsWorld;
    // Kept while the body is not simulated, and handed to it when it is.
    Vec3 velocity_{0};
    Vec3 angular_velocity_{0};
};

}  // namespace platform
