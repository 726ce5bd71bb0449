/*
 * Registers the sphere's authored fields and packs them unscaled into a ShapeDesc, leaving scale
 * and negative radii to the shape builder.
 */
#include "platform/physics/sphere_collider.h"

namespace platform {

TOLVANEER_DESCRIBE(SphereCollider, "SphereCollider") {
    physics_detail::describe_collider<SphereCollider>(d);
    d.field("radius", &SphereCollider::radius).field("center", &SphereCollider::center);
}

ShapeDesc SphereCollider::shape() const {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

}  // namespace platform
