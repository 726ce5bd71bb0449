// Which pairs Bullet looks at, and the world's set-up and step.
#include <algorithm>

#include "platform/game_object.h"
#include "platform/physics/internal/physics_impl.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace platform {

using namespace physics_detail;

PhysicsWorld::Impl::Dispatcher::Dispatcher(btCollisionConfiguration* config, Impl& impl)
    : btCollisionDispatcher(config), impl_(impl) {
    setNearCallback(&Dispatcher::near_callback);
}

bool PhysicsWorld::Impl::Dispatcher::needsCollision(const btCollisionObject* a,
                                                    const btCollisionObject* b) {
    return impl_.may_touch(a, b);
}

bool PhysicsWorld::Impl::Dispatcher::needsResponse(const btCollisionObject* a,
                                                   const btCollisionObject* b) {
    return btCollisionDispatcher::needsResponse(a, b) && impl_.may_touch(a, b);
}

// A trigger pair starts each step without points: a persistent point would follow a body deep
// into a trigger and outlive the overlap. Solid pairs keep theirs for the solver.
void PhysicsWorld::Impl::Dispatcher::near_callback(btBroadphasePair& pair,
                                                   btCollisionDispatcher& base,
                                                   const btDispatcherInfo& info) {
    auto& self = static_cast<Dispatcher&>(base);
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->isActive() && !b->isActive()) return;  // two sleepers: nothing to look at
    if (pair.m_algorithm && (!a->hasContactResponse() || !b->hasContactResponse()) &&
        self.needsCollision(a, b)) {
        self.manifolds_.resize(0);
        pair.m_algorithm->getAllContactManifolds(self.manifolds_);
        for (int i = 0; i < self.manifolds_.size(); ++i) self.manifolds_[i]->clearManifold();
    }
    defaultNearCallback(pair, base, info);
}

void PhysicsWorld::Impl::Dynamics::predictUnconstraintMotion(btScalar dt) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        // Without damping (no body of ours has any) Bullet's would scale by powf(1, dt), one.
        if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0)
            body->applyDamping(dt);
        body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
    }
}

void PhysicsWorld::Impl::Dynamics::createPredictiveContacts(btScalar dt) {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive() && body->getCcdMotionThreshold() > 0)
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, dt);
    }
}

void PhysicsWorld::Impl::Dynamics::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (body->isKinematicObject()) kinematic_.push_back(body);
}

void PhysicsWorld::Impl::Dynamics::removeRigidBody(btRigidBody* body) {
    if (const auto it = std::find(kinematic_.begin(), kinematic_.end(), body);
        it != kinematic_.end()) {
        *it = kinematic_.back();
        kinematic_.pop_back();
    }
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void PhysicsWorld::Impl::Dynamics::saveKinematicState(btScalar dt) {
    for (btRigidBody* body : kinematic_)
        if (body->getActivationState() != ISLAND_SLEEPING) body->saveKinematicState(dt);
}

PhysicsWorld::Impl::Impl(World& w)
    : world(w), dispatcher(&config, *this), dynamics(&dispatcher, &broadphase, &solver, &config) {
    dynamics.setGravity(btVector3(0, kGravity, 0));
    // Sleeping objects keep their boxes; moved ones are refreshed one by one.
    dynamics.setForceUpdateAllAabbs(false);
    // The solver stops its passes over a group of contacts once they no longer change the
    // impulses: a settled pile needs a few, a fresh landing all ten.
    dynamics.getSolverInfo().m_leastSquaresResidualThreshold = kSolverResidual;
}

PhysicsWorld::Impl::~Impl() {
    // Components unregister as they go; whatever is left goes now, before Bullet does.
    for (auto& b : bodies)
        if (b->in_world) dynamics.removeRigidBody(b->body.get());
    for (auto& c : colliders)
        if (c->object) dynamics.removeCollisionObject(c->object.get());
}

void PhysicsWorld::Impl::step(double dt) {
    const bool awake = sync_before(static_cast<float>(dt));
    tracker.begin_step();
    // With everything asleep Bullet's step would only find that it all still sleeps (it skips
    // every pair of two sleepers): the tracker carries each pair over as it stands.
    if (awake || dynamics.has_actions()) {
        dynamics.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
        write_back();
        gather_points();
    }
    gather_wheels();
    tracker.dispatch();
}

int PhysicsWorld::Impl::live_layer(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyOwner)
        return clamp_layer(
            static_cast<const BodySlot*>(o->getUserPointer())->rb->game_object().layer());
    if (o->getUserIndex() == kColliderOwner)
        return clamp_layer(
            static_cast<const ColliderSlot*>(o->getUserPointer())->collider->game_object().layer());
    return 0;
}

namespace {
// The filter word in a collision object's second user index: the layer in the low bits, then
// the flags. Bullet starts the index at -1, which marks an object that is none of ours.
constexpr int kLayerBits = 31;
constexpr int kTriggerBit = 1 << 5;
constexpr int kDynamicBit = 1 << 6;
}  // namespace

PhysicsWorld::Impl::Info PhysicsWorld::Impl::info(const btCollisionObject* o) {
    Info i;
    const int word = o->getUserIndex2();
    if (word < 0) {
        i.dynamic = !o->isStaticOrKinematicObject();  // a vehicle package's own object
        return i;
    }
    i.layer = word & kLayerBits;
    i.trigger = (word & kTriggerBit) != 0;
    i.dynamic = (word & kDynamicBit) != 0;
    i.body = o->getUserIndex3();
    return i;
}

void PhysicsWorld::Impl::set_filter(btCollisionObject& o, const Info& i) {
    o.setUserIndex2(i.layer | (i.trigger ? kTriggerBit : 0) | (i.dynamic ? kDynamicBit : 0));
    o.setUserIndex3(i.body);
}

void PhysicsWorld::Impl::set_filter(BodySlot& b) {
    set_filter(*b.body, Info{b.layer, false, !b.kinematic, b.id});
}

void PhysicsWorld::Impl::set_filter(ColliderSlot& c) {
    if (c.object) set_filter(*c.object, Info{c.layer, c.trigger, false, c.body ? c.body->id : 0});
}

bool PhysicsWorld::Impl::awake(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyOwner)
        return static_cast<const BodySlot*>(o->getUserPointer())->awake;
    if (o->getUserIndex() == kColliderOwner)
        return static_cast<const ColliderSlot*>(o->getUserPointer())->awake;
    return o->isActive();
}

bool PhysicsWorld::Impl::layers_ok(int a, int b) const { return world.layers().collide(a, b); }

bool PhysicsWorld::Impl::may_touch(const btCollisionObject* a, const btCollisionObject* b) const {
    if (!a->isActive() && !b->isActive()) return false;
    const Info ia = info(a), ib = info(b);
    if (ia.body && ia.body == ib.body) return false;  // a body's own trigger
    if (!layers_ok(ia.layer, ib.layer)) return false;
    // Triggers report whenever a body takes part; solid touches need something that moves.
    if (ia.trigger || ib.trigger) return ia.body || ib.body;
    return ia.dynamic || ib.dynamic;
}

}  // namespace platform
