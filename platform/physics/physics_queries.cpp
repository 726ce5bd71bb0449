// Rays and overlaps against the world as the last step left it.
#include <algorithm>
#include <cmath>

#include "platform/physics/internal/physics_impl.h"

namespace platform {

using namespace physics_detail;

namespace {

// The box that is part `part` of a body's compound shape, and where it lies; null if that part is
// no box.
const btBoxShape* part_box(const btCollisionObject& o, int part, btTransform& pose) {
    if (!o.getCollisionShape()->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(o.getCollisionShape());
    if (part < 0 || part >= compound->getNumChildShapes()) return nullptr;
    const btCollisionShape* shape = compound->getChildShape(part);
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return nullptr;
    pose = o.getWorldTransform() * compound->getChildTransform(part);
    return static_cast<const btBoxShape*>(shape);
}

// Where the line from `a` to `b` enters the box, as a share of its length, and the normal of the
// face it enters by; false if it misses the box or starts inside it.
bool enters_box(const btBoxShape& box, const btTransform& pose, const btVector3& a,
                const btVector3& b, btScalar& fraction, btVector3& normal) {
    const btTransform into = pose.inverse();
    const btVector3 p = into(a);
    const btVector3 d = into(b) - p;
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = 0, leave = 1, side = 0;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < SIMD_EPSILON) {
            if (btFabs(p[i]) > half[i]) return false;
            continue;
        }
        btScalar near = (-half[i] - p[i]) / d[i], far = (half[i] - p[i]) / d[i];
        btScalar face = -1;  // heading up the axis, the line enters by the face on its low side
        if (near > far) {
            std::swap(near, far);
            face = 1;
        }
        if (near > enter) {
            enter = near;
            axis = i;
            side = face;
        }
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;
    btVector3 n(0, 0, 0);
    n[axis] = side;
    normal = pose.getBasis() * n;
    fraction = enter;
    return true;
}

// Keeps the nearest hit on the wanted layers, noting which part of a compound was hit. A box of
// its own (a ground, a wall, a crate) is met exactly here: Bullet's ray against it stops short by
// millimetres, up to centimetres on a large ground box, and a short line through such a box's
// face can miss it altogether.
struct NearestRay : btCollisionWorld::RayResultCallback {
    NearestRay(uint32_t mask, bool triggers, const btVector3& from, const btVector3& to)
        : mask_(mask), triggers_(triggers), from_(from), to_(to) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto i = PhysicsWorld::Impl::info(o);
        if (!((mask_ >> PhysicsWorld::Impl::live_layer(o)) & 1u) || (!triggers_ && i.trigger) ||
            o->getUserIndex() == 0)
            return false;
        if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        btScalar fraction = 0;
        btVector3 n;
        if (enters_box(*static_cast<const btBoxShape*>(o->getCollisionShape()),
                       o->getWorldTransform(), from_, to_, fraction, n) &&
            fraction < m_closestHitFraction) {
            // Bullet asks through a const callback; the hit is the callback's to keep.
            auto& self = const_cast<NearestRay&>(*this);
            self.m_closestHitFraction = fraction;
            self.m_collisionObject = o;
            self.normal = n;
            self.part = -1;
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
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
    btVector3 from_, to_;
    btVector3 normal{0, 0, 0};
    int part = -1;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject& probe, uint32_t mask, bool triggers,
                     std::vector<Collider*>& out)
        : probe_(probe), mask_(mask), triggers_(triggers), out_(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == &probe_ || o->getUserIndex() == 0) return false;
        const auto i = PhysicsWorld::Impl::info(o);
        return ((mask_ >> PhysicsWorld::Impl::live_layer(o)) & 1u) && (triggers_ || !i.trigger);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool first_is_probe = w0->getCollisionObject() == &probe_;
        const btCollisionObject* other =
            first_is_probe ? w1->getCollisionObject() : w0->getCollisionObject();
        const ColliderSlot* s = PhysicsWorld::Impl::slot_of(other, first_is_probe ? index1 : index0);
        if (s && std::find(out_.begin(), out_.end(), s->collider) == out_.end())
            out_.push_back(s->collider);
        return 0;
    }

    const btCollisionObject& probe_;
    uint32_t mask_;
    bool triggers_;
    std::vector<Collider*>& out_;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float max_distance, uint32_t layer_mask,
                                                bool include_triggers) {
    const float length = glm::length(direction);
    // Written as negations so that NaN fails them too.
    if (!(length > 0) || !(max_distance > 0)) return std::nullopt;
    // Bullet wants two end points; an endless ray stops well past any level.
    const float reach = std::isfinite(max_distance) ? max_distance : 1e6f;
    // Dividing by the length makes the reach a true distance: direction (0, 0, 2) with reach 10
    // ends 10 units away, not 20.
    return linecast(origin, origin + direction / length * reach, layer_mask, include_triggers);
}

std::optional<RaycastHit> PhysicsWorld::linecast(const Vec3& from, const Vec3& to,
                                                 uint32_t layer_mask, bool include_triggers) {
    if (from == to) return std::nullopt;
    impl_->flush();
    NearestRay ray(layer_mask, include_triggers, bt(from), bt(to));
    impl_->dynamics.rayTest(bt(from), bt(to), ray);
    if (!ray.hasHit()) return std::nullopt;
    const ColliderSlot* s = Impl::slot_of(ray.m_collisionObject, ray.part);
    if (!s) return std::nullopt;
    // A box among a body's parts is met again exactly where Bullet's ray found it.
    btTransform pose;
    if (const btBoxShape* box = part_box(*ray.m_collisionObject, ray.part, pose)) {
        btScalar fraction = 0;
        btVector3 normal;
        if (enters_box(*box, pose, bt(from), bt(to), fraction, normal)) {
            ray.m_closestHitFraction = fraction;
            ray.normal = normal;
        }
    }
    RaycastHit hit;
    hit.point = glm::mix(from, to, static_cast<float>(ray.m_closestHitFraction));
    hit.normal = glm::normalize(vec(ray.normal));
    hit.distance = glm::length(to - from) * static_cast<float>(ray.m_closestHitFraction);
    hit.collider = s->collider;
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
    OverlapCollector collect(probe, layer_mask, include_triggers, out);
    impl_->dynamics.contactTest(&probe, collect);
}

}  // namespace platform
