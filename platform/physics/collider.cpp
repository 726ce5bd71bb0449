#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"
#include "platform/world.h"

namespace platform {

Rigidbody* Collider::attached_rigidbody() const {
    return slot_ ? physics_->attached_rigidbody(*slot_) : nullptr;
}

void Collider::on_enable() { world().system<PhysicsWorld>().add(*this); }

// Leaving at once keeps Bullet free of anything that is no longer simulated.
void Collider::on_disable() {
    if (physics_) physics_->remove(*this);
}

void Collider::on_destroy() {
    if (physics_) physics_->remove(*this);
}

}  // namespace platform
