#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace platform {

namespace physics_detail {

// What a Bullet collision object's user index says its user pointer is.
enum OwnerKind : int { kBodyOwner = 1, kColliderOwner = 2 };

// A static or trigger collider's own collision object, or a body's part.
struct ColliderSlot {
    Collider* collider = nullptr;
    uint64_t serial = 0;
    BodySlot* body = nullptr;           // solid: part of its shape; trigger: rides along with it
    bool pending = true;                // where it belongs is not worked out yet
    const Transform* parent = nullptr;  // its object's parent when that was worked out
    bool trigger = false;               // as built
    int layer = 0;
    bool awake = true;  // its collision object took part in the current step
    ShapeDesc desc;
    Vec3 scale{1};
    // Own collision object (static or trigger colliders only).
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> mesh_vertices;
    std::vector<int> mesh_indices;
    Vec3 pose_position{0};  // the object's pose the collision object was placed at
    Quat pose_rotation{1, 0, 0, 0};
    // As a body's part: its pose relative to the body.
    Vec3 part_position{0};
    Quat part_rotation{1, 0, 0, 0};
};

struct BodySlot {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> shape;  // the compound, when there is one
    std::vector<std::unique_ptr<btCollisionShape>> part_shapes;
    std::vector<ColliderSlot*> parts;   // solid colliders, in compound child order
    std::vector<ColliderSlot*> riders;  // triggers carried along
    bool stale = true;
    bool in_world = false;
    bool awake = true;  // took part in the current step
    float mass = 1;
    bool kinematic = false;
    bool gravity = true;
    int constraints = 0;
    int layer = 0;
    Vec3 written_position{0};  // the pose last written to, or read from, the object
    Quat written_rotation{1, 0, 0, 0};
    Vec3 pre_velocity{0};  // before the current step
};

}  // namespace physics_detail

using physics_detail::BodySlot;
using physics_detail::ColliderSlot;
using physics_detail::ContactSide;

namespace {

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat quat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform bt(const Vec3& p, const Quat& q) { return btTransform(bt(q), bt(p)); }

int clamp_layer(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

std::atomic<std::size_t> g_bullet_allocations{0};

void* counting_alloc(std::size_t size) {
    g_bullet_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void plain_free(void* p) { std::free(p); }

constexpr float kMinExtent = 1e-3f;
constexpr float kMinMass = 1e-7f;
// Slow movers (a car creeping into a parking zone) must not fall asleep.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

const short kDefaultGroup = btBroadphaseProxy::DefaultFilter;
const short kStaticGroup = btBroadphaseProxy::StaticFilter;
const short kKinematicGroup = btBroadphaseProxy::KinematicFilter;
const short kAllGroups = btBroadphaseProxy::AllFilter;

}  // namespace

struct PhysicsWorld::Impl {
    // What the filters need to know of a collision object.
    struct Info {
        int layer = 0;
        bool trigger = false;
        bool dynamic = false;
        bool awake = true;               // took part in the current step
        const BodySlot* body = nullptr;  // own, or carried by
    };

    class Dispatcher : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* config, Impl& impl)
            : btCollisionDispatcher(config), impl_(impl) {
            setNearCallback(&Dispatcher::near_callback);
        }
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return impl_.may_touch(a, b);
        }
        bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
            return btCollisionDispatcher::needsResponse(a, b) && impl_.may_touch(a, b);
        }

    private:
        // A trigger pair starts each step without points: a persistent point would follow a
        // body deep into a trigger and outlive the overlap. Solid pairs keep theirs for the solver.
        static void near_callback(btBroadphasePair& pair, btCollisionDispatcher& base,
                                  const btDispatcherInfo& info) {
            auto& self = static_cast<Dispatcher&>(base);
            const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (!a->isActive() && !b->isActive()) return;  // two sleepers: nothing to look at
            if (pair.m_algorithm && (!a->hasContactResponse() || !b->hasContactResponse()) &&
                self.needsCollision(a, b)) {
                self.manifolds_.resize(0);
                pair.m_algorithm->getAllContactManifolds(self.manifolds_);
                for (int i = 0; i < self.manifolds_.size(); ++i)
                    self.manifolds_[i]->clearManifold();
            }
            defaultNearCallback(pair, base, info);
        }

        Impl& impl_;
        btManifoldArray manifolds_;
    };

    // Bullet predicts every body's next pose each step, asleep or not. A sleeper has no velocity,
    // so its prediction is the pose it has: skipping it changes nothing but the cost.
    class Dynamics : public btDiscreteDynamicsWorld {
    public:
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    protected:
        void predictUnconstraintMotion(btScalar dt) override {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                btRigidBody* body = m_nonStaticRigidBodies[i];
                if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
                body->applyDamping(dt);
                body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
            }
        }
    };

    explicit Impl(World& w)
        : world(w),
          dispatcher(&config, *this),
          dynamics(&dispatcher, &broadphase, &solver, &config) {
        dynamics.setGravity(btVector3(0, kGravity, 0));
        // Sleeping objects keep their boxes; moved ones are refreshed one by one.
        dynamics.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        // Components unregister as they go; whatever is left goes now, before Bullet does.
        for (auto& b : bodies)
            if (b->in_world) dynamics.removeRigidBody(b->body.get());
        for (auto& c : colliders)
            if (c->object) dynamics.removeCollisionObject(c->object.get());
    }

    // Queries read layers as they are now, not as of the last step.
    static int live_layer(const btCollisionObject* o) {
        if (o->getUserIndex() == physics_detail::kBodyOwner)
            return clamp_layer(
                static_cast<const BodySlot*>(o->getUserPointer())->rb->game_object().layer());
        if (o->getUserIndex() == physics_detail::kColliderOwner)
            return clamp_layer(static_cast<const ColliderSlot*>(o->getUserPointer())
                                   ->collider->game_object()
                                   .layer());
        return 0;
    }

    static Info info(const btCollisionObject* o) {
        Info i;
        if (o->getUserIndex() == physics_detail::kBodyOwner) {
            auto* b = static_cast<const BodySlot*>(o->getUserPointer());
            i.layer = b->layer;
            i.dynamic = !b->kinematic;
            i.awake = b->awake;
            i.body = b;
        } else if (o->getUserIndex() == physics_detail::kColliderOwner) {
            auto* c = static_cast<const ColliderSlot*>(o->getUserPointer());
            i.layer = c->layer;
            i.trigger = c->trigger;
            i.awake = c->awake;
            i.body = c->body;
        } else {
            i.dynamic = !o->isStaticOrKinematicObject();  // a vehicle package's own object
            i.awake = o->isActive();
        }
        return i;
    }

    // The world's layer table is the one place that says which layers collide.
    bool layers_ok(int a, int b) const { return world.layers().collide(a, b); }

    bool may_touch(const btCollisionObject* a, const btCollisionObject* b) const {
        if (!a->isActive() && !b->isActive()) return false;
        const Info ia = info(a), ib = info(b);
        if (ia.body && ia.body == ib.body) return false;  // a body's own trigger
        if (!layers_ok(ia.layer, ib.layer)) return false;
        // Triggers report whenever a body takes part; solid touches need something that moves.
        if (ia.trigger || ib.trigger) return ia.body || ib.body;
        return ia.dynamic || ib.dynamic;
    }

    // ---- shapes ----

    // A Bullet shape for a collider at the given scale; null (with a log line) when it has no
    // usable geometry. Mesh storage goes into `slot` for static meshes.
    std::unique_ptr<btCollisionShape> make_shape(ColliderSlot& slot, bool convex) {
        const ShapeDesc& d = slot.desc;
        const Vec3 s = glm::abs(slot.scale);
        switch (d.kind) {
            case ShapeDesc::Kind::Box: {
                const Vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, Vec3(kMinExtent));
                return std::make_unique<btBoxShape>(bt(half));
            }
            case ShapeDesc::Kind::Sphere:
                return std::make_unique<btSphereShape>(
                    std::max(std::abs(d.radius) * std::max({s.x, s.y, s.z}), kMinExtent));
            case ShapeDesc::Kind::Capsule: {
                const int axis = d.direction >= 0 && d.direction <= 2 ? d.direction : 1;
                const float across = axis == 0   ? std::max(s.y, s.z)
                                     : axis == 1 ? std::max(s.x, s.z)
                                                 : std::max(s.x, s.y);
                const float r = std::max(std::abs(d.radius) * across, kMinExtent);
                const float length = std::abs(d.height) * s[axis];
                const float between = length - 2 * r;
                if (between <= 0) return std::make_unique<btSphereShape>(r);
                if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, between);
                if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, between);
                return std::make_unique<btCapsuleShape>(r, between);
            }
            case ShapeDesc::Kind::Mesh:
                return make_mesh(slot, convex);
        }
        return nullptr;
    }

    std::unique_ptr<btCollisionShape> make_mesh(ColliderSlot& slot, bool convex) {
        const auto& vertices = *slot.desc.vertices;
        const auto& triangles = *slot.desc.triangles;
        const GameObject& o = slot.collider->game_object();
        const char* fault = nullptr;
        if (vertices.empty() || triangles.empty())
            fault = "no triangles";
        else if (triangles.size() % 3 != 0)
            fault = "the triangle list is not a multiple of three long";
        else if (std::any_of(triangles.begin(), triangles.end(), [&](int i) {
                     return i < 0 || static_cast<std::size_t>(i) >= vertices.size();
                 }))
            fault = "a triangle index is out of range";
        if (fault) {
            world.log().error("physics: [" + o.name() + "] MeshCollider: " + fault +
                              "; it collides with nothing");
            return nullptr;
        }
        if (convex) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vec3& v : vertices) hull->addPoint(bt(v * slot.scale), false);
            hull->recalcLocalAabb();
            return hull;
        }
        slot.mesh_vertices.clear();
        for (const Vec3& v : vertices) {
            const Vec3 p = v * slot.scale;
            slot.mesh_vertices.insert(slot.mesh_vertices.end(), {p.x, p.y, p.z});
        }
        slot.mesh_indices = triangles;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(triangles.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(slot.mesh_indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(slot.mesh_vertices.data());
        part.m_vertexStride = 3 * sizeof(btScalar);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = sizeof(btScalar) == sizeof(double) ? PHY_DOUBLE : PHY_FLOAT;
        slot.mesh = std::make_unique<btTriangleIndexVertexArray>();
        slot.mesh->addIndexedMesh(part, PHY_INTEGER);
        return std::make_unique<btBvhTriangleMeshShape>(slot.mesh.get(), true);
    }

    static void read_shape(ColliderSlot& slot) {
        slot.desc = slot.collider->shape();
        slot.scale = slot.collider->game_object().transform().lossy_scale();
        slot.trigger = slot.collider->isTrigger;
    }

    static bool shape_changed(const ColliderSlot& slot) {
        const Collider& c = *slot.collider;
        return c.isTrigger != slot.trigger || !(c.shape() == slot.desc) ||
               c.game_object().transform().lossy_scale() != slot.scale;
    }

    // ---- colliders with their own collision object ----

    void build_own(ColliderSlot& slot) {
        read_shape(slot);
        slot.layer = clamp_layer(slot.collider->game_object().layer());
        slot.shape = make_shape(slot, false);
        if (!slot.shape) return;
        slot.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *slot.object;
        o.setCollisionShape(slot.shape.get());
        o.setUserPointer(&slot);
        o.setUserIndex(physics_detail::kColliderOwner);
        int flags = slot.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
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
        dynamics.addCollisionObject(&o, group, mask);
        // A new static collider is awake for its first step only, as one moved by game code is;
        // left awake, every body asleep on it would be tested against it at every step.
        o.forceActivationState(slot.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        place_own(slot, true);
    }

    void drop_own(ColliderSlot& slot) {
        if (slot.object) {
            dynamics.removeCollisionObject(slot.object.get());
            std::erase(woken, slot.object.get());
        }
        slot.object.reset();
        slot.shape.reset();
        slot.mesh.reset();
    }

    // Moves an own collision object to its object's pose; a static one stays awake for the
    // coming step so that sleeping bodies it now touches notice.
    void place_own(ColliderSlot& slot, bool force) {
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
        if (o.getBroadphaseHandle()) dynamics.updateSingleAabb(&o);
    }

    // ---- bodies ----

    void apply_mass(BodySlot& b) {
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
        } else {
            const float m = std::max(b.mass, kMinMass);
            btVector3 inertia(0, 0, 0);
            if (b.parts.empty())
                inertia = btVector3(1, 1, 1) * (0.1f * m);  // a half-metre ball
            else
                body.getCollisionShape()->calculateLocalInertia(m, inertia);
            body.setMassProps(m, inertia);
        }
        body.updateInertiaTensor();
        const int c = b.constraints;
        body.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                       c & kFreezePositionZ ? 0 : 1));
        body.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                        c & kFreezeRotationZ ? 0 : 1));
        body.setGravity(b.gravity && !b.kinematic ? dynamics.getGravity() : btVector3(0, 0, 0));
    }

    void read_fields(BodySlot& b) {
        const Rigidbody& rb = *b.rb;
        b.mass = rb.mass;
        b.kinematic = rb.isKinematic;
        b.gravity = rb.useGravity;
        b.constraints = rb.constraints;
        b.layer = clamp_layer(rb.game_object().layer());
    }

    void take_out(BodySlot& b) {
        if (!b.in_world) return;
        dynamics.removeRigidBody(b.body.get());
        b.in_world = false;
    }

    // Rebuilds a body's shape from its parts and puts it (back) into the world at its object's
    // pose, keeping its btRigidBody and its velocity.
    void rebuild(BodySlot& b) {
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
                part.body = nullptr;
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

    // ---- ownership ----

    // The enabled Rigidbody on the collider's object or the nearest ancestor.
    static BodySlot* find_body(const Collider& c) {
        for (const Transform* t = &c.game_object().transform(); t; t = t->parent())
            for (const auto& comp : t->game_object().components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_)
                    return rb->slot_;
        return nullptr;
    }

    // Takes a collider out of wherever it is in Bullet; it is placed again at the next flush.
    void detach(ColliderSlot& s) {
        drop_own(s);
        if (BodySlot* b = s.body) {
            if (std::erase(b->parts, &s)) {
                take_out(*b);
                b->stale = true;
            }
            std::erase(b->riders, &s);
            s.body = nullptr;
        }
        std::erase(broken, &s);
        if (!s.pending) {
            s.pending = true;
            pending.push_back(&s);
        }
    }

    void flush() {
        for (std::size_t i = 0; i < pending.size(); ++i) {
            ColliderSlot& s = *pending[i];
            s.pending = false;
            s.parent = s.collider->game_object().transform().parent();
            BodySlot* b = find_body(*s.collider);
            s.body = b;
            if (b && !s.collider->isTrigger) {
                b->parts.push_back(&s);
                take_out(*b);
                b->stale = true;
            } else {
                if (b) b->riders.push_back(&s);
                build_own(s);
                if (!s.object) broken.push_back(&s);
            }
        }
        pending.clear();
        for (auto& b : bodies)
            if (b->stale) rebuild(*b);
    }

    // ---- stepping ----

    void sync_before(float dt) {
        flush();
        for (std::size_t i = 0; i < broken.size(); ++i)
            if (shape_changed(*broken[i])) {
                ColliderSlot* s = broken[i];
                detach(*s);
                --i;
            }
        for (auto& c : colliders) {
            // Moved under another parent, it may have joined or left a body.
            if (!c->pending && c->collider->game_object().transform().parent() != c->parent)
                detach(*c);
            else if (c->object && shape_changed(*c))
                detach(*c);
        }
        for (auto& b : bodies) {
            for (ColliderSlot* part : b->parts)
                if (part->collider->isTrigger != part->trigger) {
                    detach(*part);
                    break;
                }
            if (!b->stale)
                for (ColliderSlot* part : b->parts)
                    if (shape_changed(*part)) {
                        take_out(*b);
                        b->stale = true;
                        break;
                    }
        }
        flush();

        for (auto& c : colliders) {
            if (!c->object) continue;
            const int layer = clamp_layer(c->collider->game_object().layer());
            if (layer != c->layer) {
                c->layer = layer;
                wake_touching(*c->object);
            }
            place_own(*c, c->body != nullptr);
        }
        for (auto& bp : bodies) sync_body(*bp, dt);
        note_awake();
    }

    // Which collision objects this step will touch: Bullet skips the pairs of two sleepers, so
    // their contacts stand as the last step that looked at them left them.
    void note_awake() {
        for (auto& b : bodies) b->awake = !b->in_world || b->body->isActive();
        for (auto& c : colliders)
            c->awake = c->object ? c->object->isActive() : !c->body || c->body->awake;
    }

    void sync_body(BodySlot& b, float dt) {
        const Rigidbody& rb = *b.rb;
        if (rb.isKinematic != b.kinematic) {
            rebuild(b);
        } else if (rb.mass != b.mass || rb.useGravity != b.gravity ||
                   rb.constraints != b.constraints) {
            read_fields(b);
            apply_mass(b);
            b.body->activate(true);
        }
        btRigidBody& body = *b.body;
        if (const int layer = clamp_layer(rb.game_object().layer()); layer != b.layer) {
            b.layer = layer;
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

    // A dynamic body whose transform game code moved goes there at once, so that code reading
    // the body before the step (wheels casting from the new place, a force at a point) finds it
    // where its object is.
    void teleport_if_moved(BodySlot& b, const Vec3& p, const Quat& q) {
        if (p == b.written_position && q == b.written_rotation) return;
        const btTransform pose = bt(p, q);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.body->activate(true);
        if (b.body->getBroadphaseHandle()) dynamics.updateSingleAabb(b.body.get());
        b.written_position = p;
        b.written_rotation = q;
    }

    // The body as game code left it: built, and where its object is.
    void sync_pose(BodySlot& b) {
        flush();
        if (b.kinematic || !b.in_world) return;
        const Transform& t = b.rb->game_object().transform();
        teleport_if_moved(b, t.position(), t.rotation());
    }

    // Whatever rests on an object whose layer changed must look again: a wreck resting on a
    // vehicle drops once it no longer collides with it.
    void wake_touching(const btCollisionObject& o) {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* other = m->getBody0() == &o   ? m->getBody1()
                                             : m->getBody1() == &o ? m->getBody0()
                                                                   : nullptr;
            if (other && !other->isStaticObject())
                const_cast<btCollisionObject*>(other)->activate(true);
        }
    }

    // Parts on child objects follow those objects relative to the body.
    void update_parts(BodySlot& b) {
        auto* compound = static_cast<btCompoundShape*>(b.shape.get());
        const Transform& bt_ = b.rb->game_object().transform();
        const GameObject* own = &b.rb->game_object();
        bool moved = false;
        for (std::size_t i = 0; i < b.parts.size(); ++i) {
            ColliderSlot& part = *b.parts[i];
            const Transform& pt = part.collider->game_object().transform();
            if (&pt.game_object() == own) continue;
            const Quat inv = glm::inverse(bt_.rotation());
            const Vec3 pos =
                inv *
                (pt.position() + pt.rotation() * (part.desc.center * part.scale) - bt_.position());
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

    void write_back() {
        for (auto& bp : bodies) {
            BodySlot& b = *bp;
            if (b.kinematic || !b.in_world || !b.body->isActive()) continue;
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

    // The collider of a collision object, or of the part of a compound body at `index`.
    static const ColliderSlot* slot_of(const btCollisionObject* o, int index) {
        if (o->getUserIndex() == physics_detail::kBodyOwner) {
            const auto* body = static_cast<const BodySlot*>(o->getUserPointer());
            if (body->parts.empty()) return nullptr;
            const std::size_t i =
                index >= 0 && static_cast<std::size_t>(index) < body->parts.size() && body->shape
                    ? static_cast<std::size_t>(index)
                    : 0;
            return body->parts[i];
        }
        if (o->getUserIndex() == physics_detail::kColliderOwner)
            return static_cast<const ColliderSlot*>(o->getUserPointer());
        return nullptr;
    }

    // A collider as a party to a touch: a body's part, or a trigger carried by a body, speaks
    // for that body.
    static ContactSide side_of(const ColliderSlot& c) {
        ContactSide s;
        s.collider = c.collider;
        s.serial = c.serial;
        s.awake = &c.awake;
        if (const BodySlot* body = c.body) {
            s.body = body->rb;
            s.velocity =
                body->kinematic ? vec(body->body->getLinearVelocity()) : body->pre_velocity;
        }
        return s;
    }

    ContactSide side(const btCollisionObject* o, int index) const {
        const ColliderSlot* c = slot_of(o, index);
        return c ? side_of(*c) : ContactSide{};
    }

    static int layer_of(const ColliderSlot& c) {
        return c.object || !c.body ? c.layer : c.body->layer;
    }

    // Wheels standing on the ground this step, as touches of the vehicle's first collider.
    void gather_wheels() {
        for (const WheelContact& w : wheel_contacts) {
            const Collider* ground = w.ground.get();
            const Rigidbody* vehicle = w.vehicle.get();
            if (!ground || !vehicle || !ground->slot_ || ground->slot_->pending ||
                !vehicle->slot_ || vehicle->slot_->parts.empty())
                continue;
            const ColliderSlot& own = *vehicle->slot_->parts[0];
            if (!layers_ok(vehicle->slot_->layer, layer_of(*ground->slot_))) continue;
            tracker.add(side_of(own), side_of(*ground->slot_), false, w.point, w.normal, 0);
        }
        wheel_contacts.clear();
    }

    static bool is_compound(const btCollisionObject* o) {
        return o->getUserIndex() == physics_detail::kBodyOwner &&
               static_cast<const BodySlot*>(o->getUserPointer())->shape != nullptr;
    }

    void gather() {
        tracker.begin_step();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int k = m->getNumContacts();
            if (k == 0) continue;
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            const Info ia = info(a), ib = info(b);
            if (!ia.awake && !ib.awake) continue;  // carried over as it stands
            // A manifold outlives a layer change until the boxes part; its points do not count.
            if (!layers_ok(ia.layer, ib.layer)) continue;
            const bool trigger = ia.trigger || ib.trigger;
            // Only a compound body tells its parts apart by the point's index.
            const bool by_point = is_compound(a) || is_compound(b);
            ContactSide sa, sb;
            if (!by_point) {
                sa = side(a, 0);
                sb = side(b, 0);
                if (!sa.collider || !sb.collider) continue;
            }
            for (int j = 0; j < k; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                // Solids touch within the contact margin; a trigger needs a real overlap.
                if (trigger && p.getDistance() >= 0) continue;
                if (by_point) {
                    sa = side(a, p.m_index0);
                    sb = side(b, p.m_index1);
                    if (!sa.collider || !sb.collider) continue;
                }
                const Vec3 point =
                    vec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
                tracker.add(sa, sb, trigger, point, vec(p.m_normalWorldOnB), p.getDistance());
            }
        }
        gather_wheels();
    }

    // Keeps the nearest hit on the wanted layers, noting which part of a compound was hit.
    struct NearestRay : btCollisionWorld::RayResultCallback {
        NearestRay(uint32_t mask, bool triggers) : mask_(mask), triggers_(triggers) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto i = Impl::info(o);
            return ((mask_ >> live_layer(o)) & 1u) && (triggers_ || !i.trigger) &&
                   o->getUserIndex() != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                 bool normal_in_world) override {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            normal = normal_in_world
                         ? r.m_hitNormalLocal
                         : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return r.m_hitFraction;
        }

        uint32_t mask_;
        bool triggers_;
        btVector3 normal{0, 0, 0};
        int part = -1;
    };

    struct OverlapCollector : btCollisionWorld::ContactResultCallback {
        OverlapCollector(const btCollisionObject& probe, uint32_t mask, bool triggers,
                         std::vector<Collider*>& out, const Impl& impl)
            : probe_(probe), mask_(mask), triggers_(triggers), out_(out), impl_(impl) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == &probe_ || o->getUserIndex() == 0) return false;
            const auto i = Impl::info(o);
            return ((mask_ >> live_layer(o)) & 1u) && (triggers_ || !i.trigger);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            if (cp.getDistance() > 0) return 0;
            const bool first_is_probe = w0->getCollisionObject() == &probe_;
            const btCollisionObject* other =
                first_is_probe ? w1->getCollisionObject() : w0->getCollisionObject();
            const auto s = impl_.side(other, first_is_probe ? index1 : index0);
            if (s.collider && std::find(out_.begin(), out_.end(), s.collider) == out_.end())
                out_.push_back(s.collider);
            return 0;
        }

        const btCollisionObject& probe_;
        uint32_t mask_;
        bool triggers_;
        std::vector<Collider*>& out_;
        const Impl& impl_;
    };

    void step(double dt) {
        sync_before(static_cast<float>(dt));
        dynamics.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
        write_back();
        gather();
        tracker.dispatch();
    }

    World& world;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    Dynamics dynamics;
    btEmptyShape empty;

    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<ColliderSlot*> pending;
    std::vector<ColliderSlot*> broken;  // no usable shape until they change
    std::vector<btCollisionObject*> woken;
    struct WheelContact {
        Ref<Collider> ground;
        Ref<Rigidbody> vehicle;
        Vec3 point{0}, normal{0};
    };
    std::vector<WheelContact> wheel_contacts;  // reported since the last step
    physics_detail::ContactTracker tracker;
    uint64_t next_serial = 1;
};

// ---- PhysicsWorld ----

namespace {

// Installed before any Bullet object exists, so every block it frees is one it handed out.
bool install_counting_allocator() {
    btAlignedAllocSetCustom(counting_alloc, plain_free);
    return true;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) {
    static const bool installed = install_counting_allocator();
    (void)installed;
    impl_ = std::make_unique<Impl>(world);
}

std::size_t PhysicsWorld::bullet_allocations() {
    return g_bullet_allocations.load(std::memory_order_relaxed);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::fixed_step(double dt) { impl_->step(dt); }

void PhysicsWorld::scene_unloaded() {
    // The old scene's colliders have left one by one as they were destroyed; what remains
    // survives the load. An empty world starts the new scene with a fresh broadphase.
    if (impl_->colliders.empty() && impl_->bodies.empty()) {
        impl_->tracker.clear();
        impl_->broadphase.resetPool(&impl_->dispatcher);
    }
}

Vec3 PhysicsWorld::gravity() const { return vec(impl_->dynamics.getGravity()); }

void PhysicsWorld::set_gravity(const Vec3& g) {
    impl_->dynamics.setGravity(bt(g));
    for (auto& b : impl_->bodies) {
        impl_->apply_mass(*b);
        b->body->activate(true);
    }
}

void PhysicsWorld::ignore_layer_collision(int a, int b, bool ignore) {
    impl_->world.layers().set_collision(a, b, !ignore);
    // Pairs asleep on both sides would otherwise keep their old verdict.
    for (auto& body : impl_->bodies) body->body->activate(true);
}

bool PhysicsWorld::layers_collide(int a, int b) const { return impl_->layers_ok(a, b); }

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float max_distance, uint32_t layer_mask,
                                                bool include_triggers) {
    const float length = glm::length(direction);
    if (!(length > 0) || !(max_distance > 0)) return std::nullopt;
    // Bullet wants two end points; an endless ray stops well past any level.
    const float reach = std::isfinite(max_distance) ? max_distance : 1e6f;
    return linecast(origin, origin + direction / length * reach, layer_mask, include_triggers);
}

std::optional<RaycastHit> PhysicsWorld::linecast(const Vec3& from, const Vec3& to,
                                                 uint32_t layer_mask, bool include_triggers) {
    if (from == to) return std::nullopt;
    impl_->flush();
    Impl::NearestRay ray(layer_mask, include_triggers);
    impl_->dynamics.rayTest(bt(from), bt(to), ray);
    if (!ray.hasHit()) return std::nullopt;
    const ContactSide s = impl_->side(ray.m_collisionObject, ray.part);
    if (!s.collider) return std::nullopt;
    RaycastHit hit;
    hit.point = glm::mix(from, to, static_cast<float>(ray.m_closestHitFraction));
    hit.normal = glm::normalize(vec(ray.normal));
    hit.distance = glm::length(to - from) * static_cast<float>(ray.m_closestHitFraction);
    hit.collider = s.collider;
    return hit;
}

void PhysicsWorld::overlap_sphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                                  uint32_t layer_mask, bool include_triggers) {
    out.clear();
    if (!(radius > 0)) return;
    impl_->flush();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    Impl::OverlapCollector collect(probe, layer_mask, include_triggers, out, *impl_);
    impl_->dynamics.contactTest(&probe, collect);
}

void* PhysicsWorld::native_world() { return &impl_->dynamics; }

void* PhysicsWorld::native_body(Rigidbody& body) {
    if (!body.slot_) return nullptr;
    impl_->sync_pose(*body.slot_);
    return body.slot_ ? body.slot_->body.get() : nullptr;
}

bool PhysicsWorld::native_collides(const void* native_object, int layer) const {
    return impl_->layers_ok(clamp_layer(layer),
                            Impl::live_layer(static_cast<const btCollisionObject*>(native_object)));
}

void PhysicsWorld::add_wheel_contact(Rigidbody& vehicle, const void* native_ground,
                                     const Vec3& point, const Vec3& normal) {
    const ColliderSlot* ground =
        Impl::slot_of(static_cast<const btCollisionObject*>(native_ground), -1);
    if (!ground || !vehicle.slot_) return;
    impl_->wheel_contacts.push_back(
        {Ref<Collider>(ground->collider), Ref<Rigidbody>(&vehicle), point, normal});
}

std::size_t PhysicsWorld::body_count() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::collider_count() const { return impl_->colliders.size(); }

// ---- registration ----

void PhysicsWorld::add(Collider& c) {
    if (c.slot_) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->serial = impl_->next_serial++;
    c.slot_ = slot.get();
    c.physics_ = this;
    impl_->pending.push_back(slot.get());
    impl_->colliders.push_back(std::move(slot));
}

void PhysicsWorld::remove(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    impl_->tracker.forget(s->serial);
    impl_->detach(*s);
    std::erase(impl_->pending, s);
    c.slot_ = nullptr;
    std::erase_if(impl_->colliders, [&](const auto& p) { return p.get() == s; });
}

void PhysicsWorld::add(Rigidbody& rb) {
    if (rb.slot_) return;
    auto slot = std::make_unique<BodySlot>();
    slot->rb = &rb;
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, kMinMass), nullptr,
                                                  &impl_->empty);
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    slot->body = std::make_unique<btRigidBody>(info);
    slot->body->setUserPointer(slot.get());
    slot->body->setUserIndex(physics_detail::kBodyOwner);
    slot->body->setLinearVelocity(bt(rb.velocity_));
    slot->body->setAngularVelocity(bt(rb.angular_velocity_));
    rb.slot_ = slot.get();
    rb.physics_ = this;
    impl_->bodies.push_back(std::move(slot));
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
    std::erase_if(impl_->bodies, [&](const auto& p) { return p.get() == b; });
}

Rigidbody* PhysicsWorld::attached_rigidbody(const ColliderSlot& s) const {
    if (s.pending) {
        const BodySlot* b = Impl::find_body(*s.collider);
        return b ? b->rb : nullptr;
    }
    return s.body ? s.body->rb : nullptr;
}

// ---- body state ----

Vec3 PhysicsWorld::velocity(const BodySlot& s) const { return vec(s.body->getLinearVelocity()); }

void PhysicsWorld::set_velocity(BodySlot& s, const Vec3& v) {
    s.body->setLinearVelocity(bt(v));
    s.body->activate(true);
}

Vec3 PhysicsWorld::angular_velocity(const BodySlot& s) const {
    return vec(s.body->getAngularVelocity());
}

void PhysicsWorld::set_angular_velocity(BodySlot& s, const Vec3& w) {
    s.body->setAngularVelocity(bt(w));
    s.body->activate(true);
}

Vec3 PhysicsWorld::point_velocity(BodySlot& s, const Vec3& world_point) {
    impl_->sync_pose(s);
    return vec(
        s.body->getVelocityInLocalPoint(bt(world_point) - s.body->getCenterOfMassPosition()));
}

void PhysicsWorld::apply_force(BodySlot& s, const Vec3& force, const Vec3* world_point,
                               ForceMode mode) {
    impl_->sync_pose(s);
    if (s.kinematic || s.rb->isKinematic) return;
    btRigidBody& body = *s.body;
    const float m = std::max(s.rb->mass, kMinMass);
    const btVector3 rel =
        world_point ? bt(*world_point) - body.getCenterOfMassPosition() : btVector3(0, 0, 0);
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(bt(force), rel);
            break;
        case ForceMode::Acceleration:
            body.applyForce(bt(force * m), rel);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(bt(force), rel);
            break;
        case ForceMode::VelocityChange:
            body.applyImpulse(bt(force * m), rel);
            break;
    }
    body.activate(true);
}

void PhysicsWorld::apply_torque(BodySlot& s, const Vec3& torque, ForceMode mode) {
    impl_->flush();
    if (s.kinematic || s.rb->isKinematic) return;
    btRigidBody& body = *s.body;
    const btVector3 t = bt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

bool PhysicsWorld::sleeping(const BodySlot& s) const { return s.in_world && !s.body->isActive(); }

void PhysicsWorld::wake(BodySlot& s) { s.body->activate(true); }

}  // namespace platform
