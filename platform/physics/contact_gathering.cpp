// Bullet's contact points of a step, and the wheels' touches, handed to the contact tracker.
#include "platform/game_object.h"
#include "platform/physics/internal/physics_impl.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using namespace physics_detail;

namespace {

int layer_of(const ColliderSlot& c) { return c.object || !c.body ? c.layer : c.body->layer; }

bool is_compound(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyOwner &&
           static_cast<const BodySlot*>(o->getUserPointer())->shape != nullptr;
}

}  // namespace

const ColliderSlot* PhysicsWorld::Impl::slot_of(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kBodyOwner) {
        const auto* body = static_cast<const BodySlot*>(o->getUserPointer());
        if (body->parts.empty()) return nullptr;
        const std::size_t i =
            index >= 0 && static_cast<std::size_t>(index) < body->parts.size() && body->shape
                ? static_cast<std::size_t>(index)
                : 0;
        return body->parts[i];
    }
    if (o->getUserIndex() == kColliderOwner)
        return static_cast<const ColliderSlot*>(o->getUserPointer());
    return nullptr;
}

ContactSide PhysicsWorld::Impl::side_of(const ColliderSlot& c) {
    ContactSide s;
    s.collider = c.handle;
    s.serial = c.serial;
    s.body_object = c.body_object;
    s.awake = &c.awake;
    if (const BodySlot* body = c.body) {
        s.velocity = body->kinematic ? vec(body->body->getLinearVelocity()) : body->pre_velocity;
    }
    return s;
}

ContactSide PhysicsWorld::Impl::side(const btCollisionObject* o, int index) const {
    const ColliderSlot* c = slot_of(o, index);
    return c ? side_of(*c) : ContactSide{};
}

// Wheels standing on the ground this step, as touches of the vehicle's first collider.
void PhysicsWorld::Impl::gather_wheels() {
    for (const WheelContact& w : wheel_contacts) {
        const Collider* ground = w.ground.get();
        const Rigidbody* vehicle = w.vehicle.get();
        if (!ground || !vehicle || !ground->slot_ || ground->slot_->pending || !vehicle->slot_ ||
            vehicle->slot_->parts.empty())
            continue;
        const ColliderSlot& own = *vehicle->slot_->parts[0];
        if (!layers_ok(vehicle->slot_->layer, layer_of(*ground->slot_))) continue;
        if (tracker.touch(side_of(own), side_of(*ground->slot_), false))
            tracker.point(w.point, w.normal, 0);
    }
    wheel_contacts.clear();
}

void PhysicsWorld::Impl::gather_points() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int k = m->getNumContacts();
        if (k == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!awake(a) && !awake(b)) continue;  // carried over as it stands
        const Info ia = info(a), ib = info(b);
        // A manifold outlives a layer change until the boxes part; its points do not count.
        if (!layers_ok(ia.layer, ib.layer)) continue;
        const bool trigger = ia.trigger || ib.trigger;
        // Solids touch within the contact margin; a trigger needs a real overlap.
        const auto touching = [&](const btManifoldPoint& p) {
            return !trigger || p.getDistance() < 0;
        };
        const auto add_point = [&](const btManifoldPoint& p) {
            const Vec3 point =
                vec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
            tracker.point(point, vec(p.m_normalWorldOnB), p.getDistance());
        };
        // Only a compound body tells its parts apart by the point's index.
        if (is_compound(a) || is_compound(b)) {
            for (int j = 0; j < k; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (!touching(p)) continue;
                const ContactSide sa = side(a, p.m_index0), sb = side(b, p.m_index1);
                if (sa.serial && sb.serial && tracker.touch(sa, sb, trigger)) add_point(p);
            }
            continue;
        }
        int j = 0;
        while (j < k && !touching(m->getContactPoint(j))) ++j;
        if (j == k) continue;
        const ContactSide sa = side(a, 0), sb = side(b, 0);
        if (!sa.serial || !sb.serial || !tracker.touch(sa, sb, trigger)) continue;
        // Most pairs touch as they did the step before, and no message needs their points.
        for (; j < k; ++j)
            if (const btManifoldPoint& p = m->getContactPoint(j); touching(p)) add_point(p);
    }
}

}  // namespace platform
