#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"

namespace platform {

Rigidbody* Collider::attached_rigidbody() const {
    return slot_ ? physics_->attached_rigidbody(*slot_) : nullptr;
}

}  // namespace platform
