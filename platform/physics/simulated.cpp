#include "platform/physics/simulated.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace platform {

template <class Self, class Slot>
void Simulated<Self, Slot>::on_enable() {
    world().template system<PhysicsWorld>().add(static_cast<Self&>(*this));
}

template <class Self, class Slot>
void Simulated<Self, Slot>::on_disable() {
    if (physics_) physics_->remove(static_cast<Self&>(*this));
}

template <class Self, class Slot>
void Simulated<Self, Slot>::on_destroy() {
    if (physics_) physics_->remove(static_cast<Self&>(*this));
}

template class Simulated<Collider, physics_detail::ColliderSlot>;
template class Simulated<Rigidbody, physics_detail::BodySlot>;

}  // namespace platform
