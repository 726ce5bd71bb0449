// Collision objects for static and trigger colliders, and bodies assembled from their parts.
#include "platform/game_object.h"
#include "platform/physics/internal/physics_impl.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using namespace physics_detail;

void PhysicsWorld::Impl::build_own(ColliderSlot& slot) {
    read_shape(slot);
    slot.layer = clamp_layer(slot.collider->game_object().layer());
    slot.shape = make_shape(slot, false);
    if (!slot.shape) return;
    slot.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *slot.object;
    o.setCollisionShape(slot.shape.get());
    o.setUserPointer(&slot);
    o.setUserIndex(kColliderOwner);
    int flags = slot.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    // A triangle mesh's contacts are smoothed over the seams between its triangles.
    if (slot.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    short group = kStaticGroup, mask = kDefaultGroup | kKinematicGroup;
    if (slot.body) {
        // Carried by a body: moved by us, never by Bullet, and always awake.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        group = slot.body->kinematic ? kKinematicGroup : kDefaultGroup;
        mask = kAllGroups;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    o.setCollisionFlags(flags);
    set_filter(slot);
    dynamics.addCollisionObject(&o, group, mask);
    // A new static collider is awake for its first step only, as one moved by game code is;
    // left awake, every body asleep on it would be tested against it at every step.
    o.forceActivationState(slot.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    place_own(slot, true);
    slot.awake = true;
}

// The object leaves the world, and the raw pointer leaves `woken`, before anything is freed. The
// object then goes before its shape, and the shape before its mesh.
void PhysicsWorld::Impl::drop_own(ColliderSlot& slot) {
    if (slot.object) {
        dynamics.removeCollisionObject(slot.object.get());
        std::erase(woken, slot.object.get());
    }
    slot.object.reset();
    slot.shape.reset();
    slot.mesh.reset();
}

void PhysicsWorld::Impl::apply_mass(BodySlot& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        // Bullet reads a mass of 0 as immovable, so a dynamic body is held at kMinMass or more.
        const float m = std::max(b.mass, kMinMass);
        btVector3 inertia(0, 0, 0);
        // Without parts there is no geometry to take inertia from. A solid ball has 2/5 · m · r²,
        // which for r = 0.5 is 0.1 · m: mass 10 gives 1 about each axis.
        if (b.parts.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * m);  // a half-metre ball
        else
            body.getCollisionShape()->calculateLocalInertia(m, inertia);
        body.setMassProps(m, inertia);
    }
    body.updateInertiaTensor();
    const int c = b.constraints;
    // A factor of 0 cancels motion along that world axis: with only kFreezePositionY set, the
    // linear factor is (1, 0, 1).
    body.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                   c & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                    c & kFreezeRotationZ ? 0 : 1));
    // Bullet turns this acceleration into a force using the body's current mass, so it has to
    // follow setMassProps.
    body.setGravity(b.gravity && !b.kinematic ? dynamics.getGravity() : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::read_fields(BodySlot& b) {
    const Rigidbody& rb = *b.rb;
    b.mass = rb.mass;
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.constraints = rb.constraints;
    b.layer = clamp_layer(rb.game_object().layer());
    set_filter(b);
}

void PhysicsWorld::Impl::take_out(BodySlot& b) {
    if (!b.in_world) return;
    dynamics.removeRigidBody(b.body.get());
    b.in_world = false;
}

void PhysicsWorld::Impl::rebuild(BodySlot& b) {
    take_out(b);
    read_fields(b);
    const Transform& bt_ = b.rb->game_object().transform();
    const Vec3 bp = bt_.position();
    const Quat bq = bt_.rotation();
    const Quat inv = glm::inverse(bq);

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        ColliderSlot& part = *b.parts[i];
        read_shape(part);
        auto shape = make_shape(part, true);
        if (!shape) {
            // Nothing to collide with: it waits, outside the body, until its mesh changes.
            set_body(part, nullptr);
            loose_stale = true;
            broken.push_back(&part);
            b.parts.erase(b.parts.begin() + static_cast<std::ptrdiff_t>(i--));
            continue;
        }
        const Transform& pt = part.collider->game_object().transform();
        part.part_position =
            inv * (pt.position() + pt.rotation() * (part.desc.center * part.scale) - bp);
        part.part_rotation = inv * pt.rotation();
        shapes.push_back(std::move(shape));
    }
    std::unique_ptr<btCollisionShape> compound;
    btCollisionShape* shape = &empty;
    const bool direct = b.parts.size() == 1 &&
                        &b.parts[0]->collider->game_object() == &b.rb->game_object() &&
                        b.parts[0]->desc.center == Vec3(0);
    if (direct) {
        shape = shapes[0].get();
    } else if (!b.parts.empty()) {
        auto c = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (std::size_t i = 0; i < b.parts.size(); ++i)
            c->addChildShape(bt(b.parts[i]->part_position, b.parts[i]->part_rotation),
                             shapes[i].get());
        compound = std::move(c);
        shape = compound.get();
    }
    b.body->setCollisionShape(shape);
    b.shape = std::move(compound);
    b.part_shapes = std::move(shapes);

    int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    apply_mass(b);

    const btTransform pose = bt(bp, bq);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.written_position = bp;
    b.written_rotation = bq;
    const short group = b.kinematic ? kKinematicGroup : kDefaultGroup;
    const short mask = b.parts.empty() ? short(0) : kAllGroups;
    dynamics.addRigidBody(b.body.get(), group, mask);
    apply_mass(b);  // adding resets gravity
    b.body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body->setDeactivationTime(0);
    b.in_world = true;
    b.stale = false;
    // Carried triggers take the body's kind (a kinematic body's triggers group with it).
    for (ColliderSlot* r : b.riders) {
        drop_own(*r);
        build_own(*r);
    }
}

}  // namespace platform
