/*
 * Registers the capsule's authored fields and copies their current values into a ShapeDesc on
 * request.
 */
#include "platform/physics/capsule_collider.h"

namespace platform {

TOLVANEER_DESCRIBE(CapsuleCollider, "CapsuleCollider") {
    physics_detail::describe_collider<CapsuleCollider>(d);
    d.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction)
        .field("center", &CapsuleCollider::center);
}

ShapeDesc CapsuleCollider::shape() const {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Capsule;
    s.radius = radius;
    // Includes both caps: height 2 with radius 0.5 leaves a straight middle of 1.
    s.height = height;
    s.direction = direction;
    s.center = center;
    return s;
}

}  // namespace platform
