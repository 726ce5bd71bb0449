#pragma once
// An oriented box, `size` edge lengths around `center`, in the object's frame and scale.
#include "platform/physics/collider.h"
#include "platform/type_info.h"

namespace platform {

class BoxCollider : public Collider {
    TOLVANEER_COMPONENT(BoxCollider)
public:
    Vec3 size{1};
    Vec3 center{0};

    ShapeDesc shape() const override;
};

}  // namespace platform
