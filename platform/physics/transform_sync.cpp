// Game transforms into Bullet before a step (static and kinematic colliders follow their
// objects, moved dynamic bodies teleport, field and layer changes apply), poses back after it.
#include "platform/game_object.h"
#include "platform/physics/internal/physics_impl.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using namespace physics_detail;

// One pass over the colliders of their own and one over the bodies with their parts, each
// noting on the way whether it takes part in the coming step: Bullet skips the pairs of two
// sleepers, so their contacts stand as the last step that looked at them left them.
bool PhysicsWorld::Impl::sync_before(float dt) {
    flush();
    for (std::size_t i = 0; i < broken.size(); ++i)
        if (shape_changed(*broken[i])) {
            ColliderSlot* s = broken[i];
            detach(*s);
            --i;
        }
    rewoken = false;
    bool any = false;
    if (loose_stale) {
        loose.clear();
        for (auto& c : colliders)
            if (!c->body || c->object) loose.push_back(c.get());
        loose_stale = false;
    }
    // A body's parts are looked at with their body, below, while its data is at hand.
    for (ColliderSlot* c : loose) {
        if (c->pending) continue;
        // Moved under another parent, it may have joined or left a body.
        if (c->collider->game_object().transform().parent() != c->parent ||
            (c->object && shape_changed(*c))) {
            detach(*c);
            continue;
        }
        if (!c->object) continue;
        const int layer = clamp_layer(c->collider->game_object().layer());
        if (layer != c->layer) {
            c->layer = layer;
            set_filter(*c);
            wake_touching(*c->object);
        }
        place_own(*c, false);
        c->awake = c->object->isActive();
        any = any || c->awake;
    }
    // Each body follows its object as soon as its parts are looked at, until a collider has to
    // be placed anew (a part moved under another parent, turned into a trigger or reshaped):
    // from then on the bodies wait for the placing, which may rebuild them, and follow after it.
    bool placing = !pending.empty() || stale_bodies;
    std::size_t followed = 0;
    for (auto& bp : bodies) {
        BodySlot& b = *bp;
        for (std::size_t i = 0; i < b.parts.size();) {
            ColliderSlot& part = *b.parts[i];
            if (part.collider->game_object().transform().parent() != part.parent ||
                part.collider->isTrigger != part.trigger) {
                detach(part);  // out of b.parts
                placing = true;
                continue;
            }
            ++i;
        }
        if (!b.stale)
            for (ColliderSlot* part : b.parts)
                if (shape_changed(*part)) {
                    mark_stale(b);
                    placing = true;
                    break;
                }
        if (placing) continue;
        any = follow(b, dt) || any;
        ++followed;
    }
    if (placing) {
        // Colliders built here take part: a static one is awake for its first step (and so among
        // `woken`), a carried one rides on a body rebuilt awake.
        flush();
        for (auto it = bodies.begin() + static_cast<std::ptrdiff_t>(followed); it != bodies.end();
             ++it)
            any = follow(**it, dt) || any;
    }
    // A layer changed under a body wakes whatever touches it, bodies already passed included;
    // a body that followed before a placing may have been rebuilt by it.
    if (rewoken || (placing && followed > 0)) return note_awake();
    return any || !woken.empty();
}

bool PhysicsWorld::Impl::follow(BodySlot& b, float dt) {
    sync_body(b, dt);
    const bool active = b.in_world && b.body->isActive();
    b.awake = active || !b.in_world;
    for (ColliderSlot* part : b.parts) part->awake = b.awake;
    return active;
}

// Which collision objects this step will touch, looked at again from the start.
bool PhysicsWorld::Impl::note_awake() {
    bool any = false;
    for (auto& b : bodies) {
        const bool active = b->in_world && b->body->isActive();
        b->awake = active || !b->in_world;
        any = any || active;
    }
    for (auto& c : colliders) {
        c->awake = c->object ? c->object->isActive() : !c->body || c->body->awake;
        any = any || (c->object && c->awake);
    }
    return any;
}

void PhysicsWorld::Impl::sync_body(BodySlot& b, float dt) {
    const Rigidbody& rb = *b.rb;
    if (rb.isKinematic != b.kinematic) {
        rebuild(b);
    } else if (rb.mass != b.mass || rb.useGravity != b.gravity || rb.constraints != b.constraints) {
        read_fields(b);
        apply_mass(b);
        b.body->activate(true);
    }
    btRigidBody& body = *b.body;
    if (const int layer = clamp_layer(rb.game_object().layer()); layer != b.layer) {
        b.layer = layer;
        set_filter(b);
        body.activate(true);
        wake_touching(body);
    }
    if (b.shape) update_parts(b);

    const Transform& t = rb.game_object().transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (b.kinematic) {
        // Bullet works the kinematic velocity out from the last pose to this one.
        body.setWorldTransform(bt(p, q));
        b.written_position = p;
        b.written_rotation = q;
    } else {
        teleport_if_moved(b, p, q);
    }
    if (b.constraints != 0) {
        // A frozen axis holds even against a velocity written by game code.
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    }
    if (!b.kinematic && body.isActive()) {
        // Drag as a rate, so that any value (1000 parks a vehicle) stays stable.
        if (rb.drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + rb.drag * dt));
        if (rb.angularDrag > 0)
            body.setAngularVelocity(body.getAngularVelocity() / (1 + rb.angularDrag * dt));
    }
    b.pre_velocity = vec(body.getLinearVelocity());
}

// Moves an own collision object to its object's pose; a static one stays awake for the coming
// step so that sleeping bodies it now touches notice. Bullet refreshes the bounds of every awake
// object as the step begins, so only a newly built one (which queries may look for at once)
// has its bounds refreshed here.
void PhysicsWorld::Impl::place_own(ColliderSlot& slot, bool force) {
    const Transform& t = slot.collider->game_object().transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (!force && p == slot.pose_position && q == slot.pose_rotation) return;
    slot.pose_position = p;
    slot.pose_rotation = q;
    btCollisionObject& o = *slot.object;
    o.setWorldTransform(bt(p + q * (slot.desc.center * slot.scale), q));
    if (!slot.body) {
        if (o.getActivationState() != ACTIVE_TAG) woken.push_back(&o);
        o.forceActivationState(ACTIVE_TAG);
    }
    if (force && o.getBroadphaseHandle()) dynamics.updateSingleAabb(&o);
}

// A dynamic body whose transform game code moved goes there at once, so that code reading the
// body before the step (wheels casting from the new place, a force at a point) finds it where
// its object is.
void PhysicsWorld::Impl::teleport_if_moved(BodySlot& b, const Vec3& p, const Quat& q) {
    if (p == b.written_position && q == b.written_rotation) return;
    const btTransform pose = bt(p, q);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
    if (b.body->getBroadphaseHandle()) dynamics.updateSingleAabb(b.body.get());
    b.written_position = p;
    b.written_rotation = q;
}

void PhysicsWorld::Impl::sync_pose(BodySlot& b) {
    flush();
    if (b.kinematic || !b.in_world) return;
    const Transform& t = b.rb->game_object().transform();
    teleport_if_moved(b, t.position(), t.rotation());
}

// Whatever rests on an object whose layer changed must look again: a wreck resting on a vehicle
// drops once it no longer collides with it.
void PhysicsWorld::Impl::wake_touching(const btCollisionObject& o) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == &o   ? m->getBody1()
                                         : m->getBody1() == &o ? m->getBody0()
                                                               : nullptr;
        if (other && !other->isStaticObject()) {
            const_cast<btCollisionObject*>(other)->activate(true);
            rewoken = true;
        }
    }
}

// Parts on child objects follow those objects relative to the body.
void PhysicsWorld::Impl::update_parts(BodySlot& b) {
    auto* compound = static_cast<btCompoundShape*>(b.shape.get());
    const Transform& bt_ = b.rb->game_object().transform();
    const GameObject* own = &b.rb->game_object();
    bool moved = false;
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        ColliderSlot& part = *b.parts[i];
        const Transform& pt = part.collider->game_object().transform();
        if (&pt.game_object() == own) continue;
        const Quat inv = glm::inverse(bt_.rotation());
        const Vec3 pos = inv * (pt.position() + pt.rotation() * (part.desc.center * part.scale) -
                                bt_.position());
        const Quat rot = inv * pt.rotation();
        if (glm::all(glm::epsilonEqual(pos, part.part_position, 1e-5f)) &&
            glm::all(glm::epsilonEqual(glm::vec4(rot.x, rot.y, rot.z, rot.w),
                                       glm::vec4(part.part_rotation.x, part.part_rotation.y,
                                                 part.part_rotation.z, part.part_rotation.w),
                                       1e-6f)))
            continue;
        part.part_position = pos;
        part.part_rotation = rot;
        compound->updateChildTransform(static_cast<int>(i), bt(pos, rot), false);
        moved = true;
    }
    if (moved) {
        compound->recalculateLocalAabb();
        b.body->activate(true);
    }
}

// Walks Bullet's own array of the bodies it moves, so that a body asleep costs a look at its
// activation and no more.
void PhysicsWorld::Impl::write_back() {
    const auto& moving = dynamics.moving_bodies();
    for (int i = 0; i < moving.size(); ++i) {
        const btRigidBody& body = *moving[i];
        if (!body.isActive() || body.isKinematicObject() || body.getUserIndex() != kBodyOwner)
            continue;
        BodySlot& b = *static_cast<BodySlot*>(body.getUserPointer());
        Transform& t = b.rb->game_object().transform();
        const btTransform& pose = b.body->getWorldTransform();
        t.set_position(vec(pose.getOrigin()));
        t.set_rotation(quat(pose.getRotation()));
        b.written_position = t.position();
        b.written_rotation = t.rotation();
    }
    // Static objects moved for this step go back to sleep.
    for (btCollisionObject* o : woken) o->forceActivationState(ISLAND_SLEEPING);
    woken.clear();
}

}  // namespace platform
