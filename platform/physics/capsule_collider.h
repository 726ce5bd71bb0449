#pragma once
// A capsule `height` long end to end (caps included) along the axis `direction` (0 x, 1 y, 2 z),
// as people and riders use. A height below twice the radius makes it a sphere.
#include "platform/physics/collider.h"
#include "platform/type_info.h"

namespace platform {

class CapsuleCollider : public Collider {
    TOLVANEER_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    Vec3 center{0};

    ShapeDesc shape() const override;
};

}  // namespace platform
