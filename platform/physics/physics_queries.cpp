// Rays and overlaps against the world as the last step left it.
#include <algorithm>
#include <cmath>

#include "platform/physics/internal/physics_impl.h"

namespace platform {

using namespace physics_detail;

namespace {

// Keeps the nearest hit on the wanted layers, noting which part of a compound was hit.
struct NearestRay : btCollisionWorld::RayResultCallback {
    NearestRay(uint32_t mask, bool triggers) : mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto i = PhysicsWorld::Impl::info(o);
        return ((mask_ >> PhysicsWorld::Impl::live_layer(o)) & 1u) && (triggers_ || !i.trigger) &&
               o->getUserIndex() != 0;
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
    if (!(length > 0) || !(max_distance > 0)) return std::nullopt;
    // Bullet wants two end points; an endless ray stops well past any level.
    const float reach = std::isfinite(max_distance) ? max_distance : 1e6f;
    return linecast(origin, origin + direction / length * reach, layer_mask, include_triggers);
}

std::optional<RaycastHit> PhysicsWorld::linecast(const Vec3& from, const Vec3& to,
                                                 uint32_t layer_mask, bool include_triggers) {
    if (from == to) return std::nullopt;
    impl_->flush();
    NearestRay ray(layer_mask, include_triggers);
    impl_->dynamics.rayTest(bt(from), bt(to), ray);
    if (!ray.hasHit()) return std::nullopt;
    const ColliderSlot* s = Impl::slot_of(ray.m_collisionObject, ray.part);
    if (!s) return std::nullopt;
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
