#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_world.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(Rigidbody, "Rigidbody") {
    d.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("constraints", &Rigidbody::constraints);
}

Vec3 Rigidbody::velocity() const { return slot_ ? physics_->velocity(*slot_) : velocity_; }

void Rigidbody::set_velocity(const Vec3& v) {
    if (slot_)
        physics_->set_velocity(*slot_, v);
    else
        velocity_ = v;
}

Vec3 Rigidbody::angular_velocity() const {
    return slot_ ? physics_->angular_velocity(*slot_) : angular_velocity_;
}

void Rigidbody::set_angular_velocity(const Vec3& w) {
    if (slot_)
        physics_->set_angular_velocity(*slot_, w);
    else
        angular_velocity_ = w;
}

Vec3 Rigidbody::point_velocity(const Vec3& world_point) const {
    if (slot_) return physics_->point_velocity(*slot_, world_point);
    // The spin adds the cross product with the arm from the object's origin: turning at (0, 0, 2),
    // a point at arm (3, 0, 0) gains (0, 6, 0).
    return velocity_ + glm::cross(angular_velocity_, world_point - transform().position());
}

void Rigidbody::add_force(const Vec3& force, ForceMode mode) {
    if (slot_) physics_->apply_force(*slot_, force, nullptr, mode);
}

void Rigidbody::add_force_at_position(const Vec3& force, const Vec3& world_point, ForceMode mode) {
    if (slot_) physics_->apply_force(*slot_, force, &world_point, mode);
}

void Rigidbody::add_relative_force(const Vec3& local_force, ForceMode mode) {
    add_force(transform().transform_direction(local_force), mode);
}

void Rigidbody::add_torque(const Vec3& torque, ForceMode mode) {
    if (slot_) physics_->apply_torque(*slot_, torque, mode);
}

void Rigidbody::add_relative_torque(const Vec3& local_torque, ForceMode mode) {
    add_torque(transform().transform_direction(local_torque), mode);
}

bool Rigidbody::is_sleeping() const { return slot_ && physics_->sleeping(*slot_); }

void Rigidbody::wake_up() {
    if (slot_) physics_->wake(*slot_);
}

}  // namespace platform
