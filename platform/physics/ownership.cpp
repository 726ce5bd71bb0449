// Which body, if any, each collider belongs to: colliders and bodies join and leave the world,
// and a collider is placed as a body's part, as a trigger carried by a body, or on its own.
#include "platform/game_object.h"
#include "platform/physics/internal/physics_impl.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using namespace physics_detail;

PhysicsWorld::Impl::BodySlot* PhysicsWorld::Impl::find_body(const Collider& c) {
    for (const Transform* t = &c.game_object().transform(); t; t = t->parent())
        for (const auto& comp : t->game_object().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_) return rb->slot_;
    return nullptr;
}

void PhysicsWorld::Impl::set_body(ColliderSlot& s, BodySlot* b) {
    s.body = b;
    GameObject* apart = b ? &b->rb->game_object() : nullptr;
    s.body_object = Ref<GameObject>(apart == &s.collider->game_object() ? nullptr : apart);
}

void PhysicsWorld::Impl::detach(ColliderSlot& s) {
    loose_stale = true;
    drop_own(s);
    if (BodySlot* b = s.body) {
        if (std::erase(b->parts, &s)) mark_stale(*b);
        std::erase(b->riders, &s);
        set_body(s, nullptr);
    }
    std::erase(broken, &s);
    s.awake = true;  // in no step until it is placed again
    if (!s.pending) {
        s.pending = true;
        pending.push_back(&s);
    }
}

void PhysicsWorld::Impl::flush() {
    if (!pending.empty()) loose_stale = true;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        ColliderSlot& s = *pending[i];
        s.pending = false;
        s.parent = s.collider->game_object().transform().parent();
        BodySlot* b = find_body(*s.collider);
        set_body(s, b);
        if (b && !s.collider->isTrigger) {
            b->parts.push_back(&s);
            mark_stale(*b);
        } else {
            if (b) b->riders.push_back(&s);
            build_own(s);
            if (!s.object) broken.push_back(&s);
        }
    }
    pending.clear();
    // Queries flush before they look, many times a step: only a change costs a pass.
    if (!stale_bodies) return;
    stale_bodies = false;
    for (auto& b : bodies)
        if (b->stale) rebuild(*b);
}

void PhysicsWorld::Impl::mark_stale(BodySlot& b) {
    take_out(b);
    b.stale = true;
    stale_bodies = true;
}

void PhysicsWorld::add(Collider& c) {
    if (c.slot_) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->serial = Handles::key(c.handle_id());
    slot->handle = Ref<Collider>(&c);
    c.slot_ = slot.get();
    c.physics_ = this;
    impl_->pending.push_back(slot.get());
    impl_->colliders.add(std::move(slot));
}

void PhysicsWorld::remove(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    impl_->tracker.forget(s->serial);
    impl_->detach(*s);
    std::erase(impl_->pending, s);
    c.slot_ = nullptr;
    impl_->colliders.remove(*s);
}

void PhysicsWorld::add(Rigidbody& rb) {
    if (rb.slot_) return;
    auto slot = std::make_unique<BodySlot>();
    slot->rb = &rb;
    slot->id = ++impl_->last_body_id;
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, kMinMass), nullptr,
                                                  &impl_->empty);
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    slot->body = std::make_unique<btRigidBody>(info);
    slot->body->setUserPointer(slot.get());
    slot->body->setUserIndex(kBodyOwner);
    slot->body->setLinearVelocity(bt(rb.velocity_));
    slot->body->setAngularVelocity(bt(rb.angular_velocity_));
    rb.slot_ = slot.get();
    rb.physics_ = this;
    impl_->bodies.add(std::move(slot));
    impl_->stale_bodies = true;
    // Colliders under it that were static, or parts of a body further up, now belong to it.
    std::vector<Collider*> under;
    rb.game_object().get_components_in_children(under);
    for (Collider* c : under)
        if (c->slot_) impl_->detach(*c->slot_);
}

void PhysicsWorld::remove(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    rb.velocity_ = vec(b->body->getLinearVelocity());
    rb.angular_velocity_ = vec(b->body->getAngularVelocity());
    impl_->take_out(*b);
    // Its colliders become static or join a body further up.
    while (!b->parts.empty()) impl_->detach(*b->parts.back());
    while (!b->riders.empty()) impl_->detach(*b->riders.back());
    rb.slot_ = nullptr;
    impl_->bodies.remove(*b);
}

Rigidbody* PhysicsWorld::attached_rigidbody(const ColliderSlot& s) const {
    if (s.pending) {
        const BodySlot* b = Impl::find_body(*s.collider);
        return b ? b->rb : nullptr;
    }
    return s.body ? s.body->rb : nullptr;
}

}  // namespace platform
