#pragma once
// What a rigidbody and a collider share: a component the physics world simulates while it is
// enabled. It joins the world when enabled and leaves it at once when disabled or destroyed, so
// Bullet holds nothing that is no longer simulated. While it is simulated, the world keeps its
// slot there.
#include "platform/component.h"

namespace platform {

class PhysicsWorld;

template <class Self, class Slot>
class Simulated : public Component {
public:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

protected:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    Slot* slot_ = nullptr;
};

}  // namespace platform
