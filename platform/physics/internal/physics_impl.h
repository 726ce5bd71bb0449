#pragma once
// The inside of PhysicsWorld: one Bullet dynamics world and what the engine keeps beside it.
// Internal to platform/physics (see bullet_math.h). Its work is split by job:
//   collision_filter.cpp   which pairs Bullet looks at, and the world's set-up and step;
//   shape_builder.cpp      Bullet shapes from colliders;
//   body_assembly.cpp      collision objects and bodies built from their colliders;
//   ownership.cpp          which body, if any, each collider belongs to;
//   transform_sync.cpp     game transforms into Bullet before a step, poses back after it;
//   contact_gathering.cpp  Bullet's contact points into the contact tracker;
//   physics_queries.cpp    rays and overlaps.
#include <memory>
#include <vector>

#include "platform/handle.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/internal/grid_broadphase.h"
#include "platform/physics/internal/slots.h"
#include "platform/physics/physics_world.h"

namespace platform {

struct PhysicsWorld::Impl {
    using BodySlot = physics_detail::BodySlot;
    using ColliderSlot = physics_detail::ColliderSlot;
    using ContactSide = physics_detail::ContactSide;

    // What the filters need to know of a collision object.
    struct Info {
        int layer = 0;
        bool trigger = false;
        bool dynamic = false;
        int body = 0;  // the id of the body it is or is carried by; 0 for none
    };

    class Dispatcher : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* config, Impl& impl);
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
        bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;

    private:
        static void near_callback(btBroadphasePair& pair, btCollisionDispatcher& base,
                                  const btDispatcherInfo& info);

        Impl& impl_;
        btManifoldArray manifolds_;
    };

    // Bullet predicts every body's next pose each step, asleep or not. A sleeper has no velocity,
    // so its prediction is the pose it has: skipping it changes nothing but the cost.
    class Dynamics : public btDiscreteDynamicsWorld {
    public:
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        // Actions (none of ours) run every step, asleep or not.
        bool has_actions() const { return m_actions.size() > 0; }
        // The bodies Bullet moves, in the world's own array.
        const btAlignedObjectArray<btRigidBody*>& moving_bodies() const {
            return m_nonStaticRigidBodies;
        }
        // Bodies are added with the kind they keep while in the world (a change of kind takes a
        // body out and back in), so the kinematic ones are known as they come.
        using btDiscreteDynamicsWorld::addRigidBody;
        void addRigidBody(btRigidBody* body, int group, int mask) override;
        void removeRigidBody(btRigidBody* body) override;

    protected:
        void predictUnconstraintMotion(btScalar dt) override;
        // Bullet predicts every awake body's pose here a second time, only to see whether it
        // moves far enough to sweep ahead; only a body given a motion threshold ever does.
        void createPredictiveContacts(btScalar dt) override;
        // Bullet looks for kinematic bodies among every collision object of the world, the
        // grounds, props and sleeping crates included: only the kinematic ones are looked at.
        void saveKinematicState(btScalar dt) override;

    private:
        std::vector<btRigidBody*> kinematic_;
    };

    struct WheelContact {
        Ref<Collider> ground;
        Ref<Rigidbody> vehicle;
        Vec3 point{0}, normal{0};
    };

    explicit Impl(World& w);
    ~Impl();

    void step(double dt);

    // ---- filtering (collision_filter.cpp) ----
    // Queries read layers as they are now, not as of the last step.
    static int live_layer(const btCollisionObject* o);
    // The filters read a collision object's layer and kind from its own user indices, beside
    // the activation state Bullet has just read, rather than from its slot: set_filter writes
    // them whenever the slot's layer or kind changes.
    static Info info(const btCollisionObject* o);
    static void set_filter(btCollisionObject& o, const Info& i);
    static void set_filter(BodySlot& b);
    static void set_filter(ColliderSlot& c);
    // Whether the collision object took part in the current step.
    static bool awake(const btCollisionObject* o);
    // The world's layer table is the one place that says which layers collide.
    bool layers_ok(int a, int b) const;
    bool may_touch(const btCollisionObject* a, const btCollisionObject* b) const;

    // ---- shapes (shape_builder.cpp) ----
    // A Bullet shape for a collider at the given scale; null (with a log line) when it has no
    // usable geometry. Mesh storage goes into `slot` for static meshes.
    std::unique_ptr<btCollisionShape> make_shape(ColliderSlot& slot, bool convex);
    std::unique_ptr<btCollisionShape> make_mesh(ColliderSlot& slot, bool convex);
    static void read_shape(ColliderSlot& slot);
    static bool shape_changed(const ColliderSlot& slot);

    // ---- assembly (body_assembly.cpp) ----
    void build_own(ColliderSlot& slot);
    void drop_own(ColliderSlot& slot);
    void apply_mass(BodySlot& b);
    void read_fields(BodySlot& b);
    void take_out(BodySlot& b);
    // Rebuilds a body's shape from its parts and puts it (back) into the world at its object's
    // pose, keeping its btRigidBody and its velocity.
    void rebuild(BodySlot& b);

    // ---- ownership (ownership.cpp) ----
    // The enabled Rigidbody on the collider's object or the nearest ancestor.
    static BodySlot* find_body(const Collider& c);
    // The collider becomes a part or a rider of `b`, or of no body.
    static void set_body(ColliderSlot& s, BodySlot* b);
    // Takes a collider out of wherever it is in Bullet; it is placed again at the next flush.
    void detach(ColliderSlot& s);
    // Places every pending collider and rebuilds the bodies they changed.
    void flush();
    // The body's shape or kind changed: out of the world until the next flush rebuilds it.
    void mark_stale(BodySlot& b);

    // ---- transforms (transform_sync.cpp) ----
    // Returns whether any collision object takes part in the coming step.
    bool sync_before(float dt);
    bool note_awake();
    void sync_body(BodySlot& b, float dt);
    // sync_body and the body's note of taking part; whether it is awake in the world.
    bool follow(BodySlot& b, float dt);
    void place_own(ColliderSlot& slot, bool force);
    void teleport_if_moved(BodySlot& b, const Vec3& p, const Quat& q);
    // The body as game code left it: built, and where its object is.
    void sync_pose(BodySlot& b);
    void wake_touching(const btCollisionObject& o);
    void update_parts(BodySlot& b);
    void write_back();

    // ---- contacts (contact_gathering.cpp) ----
    // The collider of a collision object, or of the part of a compound body at `index`.
    static const ColliderSlot* slot_of(const btCollisionObject* o, int index);
    // A collider as a party to a touch: a body's part, or a trigger carried by a body, speaks
    // for that body.
    static ContactSide side_of(const ColliderSlot& c);
    ContactSide side(const btCollisionObject* o, int index) const;
    void gather_wheels();
    // The touching points of the pairs Bullet looked at in this step.
    void gather_points();

    World& world;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    physics_detail::GridBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    Dynamics dynamics;
    btEmptyShape empty;

    physics_detail::SlotList<ColliderSlot> colliders;
    physics_detail::SlotList<BodySlot> bodies;
    int last_body_id = 0;
    std::vector<ColliderSlot*> pending;
    // The colliders that are no body's part (static ones, carried triggers, ones waiting for a
    // usable shape): the pass before a step looks at them on their own, at the parts with their
    // body. Made again after any collider was placed or taken out.
    std::vector<ColliderSlot*> loose;
    bool loose_stale = true;
    bool stale_bodies = false;  // some body waits for a rebuild
    std::vector<ColliderSlot*> broken;  // no usable shape until they change
    std::vector<btCollisionObject*> woken;
    bool rewoken = false;  // a layer change woke bodies during the pass before a step
    std::vector<WheelContact> wheel_contacts;  // reported since the last step
    physics_detail::ContactTracker tracker;
};

}  // namespace platform
