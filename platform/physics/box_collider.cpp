/*
 * Registers the box's authored fields and copies their current values, before any object scale,
 * into a ShapeDesc on request.
 */
#include "platform/physics/box_collider.h"

namespace platform {

TOLVANEER_DESCRIBE(BoxCollider, "BoxCollider") {
    physics_detail::describe_collider<BoxCollider>(d);
    d.field("size", &BoxCollider::size).field("center", &BoxCollider::center);
}

ShapeDesc BoxCollider::shape() const {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Box;
    s.size = size;
    s.center = center;
    return s;
}

}  // namespace platform
