#pragma once
// A sphere of `radius` around `center`; the object's largest scale axis scales the radius.
#include "platform/physics/collider.h"
#include "platform/type_info.h"

namespace platform {

class SphereCollider : public Collider {
    TOLVANEER_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    Vec3 center{0};

    ShapeDesc shape() const override;
};

}  // namespace platform
