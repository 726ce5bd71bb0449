// Bullet shapes from colliders: boxes, spheres, capsules, convex hulls and triangle meshes.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/physics/internal/physics_impl.h"
#include "platform/world.h"

namespace platform {

using namespace physics_detail;

namespace {

// Where two triangles of a mesh meet, Bullet takes the contact of a box lying across the shared
// edge to be with the edge alone and pushes the box off square to it: a car bottoming out on a
// ramp of two triangles is slewed sideways by the seam down its slope. A mesh shape keeps how its
// triangles meet, so that a contact near a seam is turned back to the faces either side of it.
class SeamlessMeshShape final : public btBvhTriangleMeshShape {
public:
    explicit SeamlessMeshShape(btStridingMeshInterface* mesh) : btBvhTriangleMeshShape(mesh, true) {
        btGenerateInternalEdgeInfo(this, &seams_);
    }

private:
    btTriangleInfoMap seams_;
};

// Bullet calls this for every contact point it finds on a mesh's collision object, the triangle
// touched second. Both faces of a triangle are smoothed alike, so a mesh may be wound either way.
bool smooth_mesh_seam(btManifoldPoint& contact, const btCollisionObjectWrapper* other, int, int,
                      const btCollisionObjectWrapper* triangle, int part, int index) {
    btAdjustInternalEdgeContacts(
        contact, triangle, other, part, index,
        BT_TRIANGLE_CONVEX_DOUBLE_SIDED | BT_TRIANGLE_CONCAVE_DOUBLE_SIDED);
    return false;
}

}  // namespace

// Works from the description and scale stored in the slot, so read_shape must have filled them
// first. The scale's sign is dropped here because a mirrored box, sphere or capsule has the same
// form. A mesh that can't be used gives null.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::make_shape(ColliderSlot& slot, bool convex) {
    const ShapeDesc& d = slot.desc;
    const Vec3 s = glm::abs(slot.scale);
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            // Bullet takes half extents: size 2 at scale 3 gives 3. The floor keeps a flat box
            // from having no thickness.
            const Vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, Vec3(kMinExtent));
            return std::make_unique<btBoxShape>(bt(half));
        }
        case ShapeDesc::Kind::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(std::abs(d.radius) * std::max({s.x, s.y, s.z}), kMinExtent));
        case ShapeDesc::Kind::Capsule: {
            // A direction outside 0 to 2 falls back to the y axis.
            const int axis = d.direction >= 0 && d.direction <= 2 ? d.direction : 1;
            const float across = axis == 0   ? std::max(s.y, s.z)
                                 : axis == 1 ? std::max(s.x, s.z)
                                             : std::max(s.x, s.y);
            const float r = std::max(std::abs(d.radius) * across, kMinExtent);
            const float length = std::abs(d.height) * s[axis];
            // The authored height includes the round caps, while Bullet's is only the distance
            // between their centres. At scale 1, radius 0.5 and height 2 leave 1; height 1 leaves
            // 0, so the capsule becomes a sphere.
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

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::make_mesh(ColliderSlot& slot, bool convex) {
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
    static const bool seams_smoothed = (gContactAddedCallback = smooth_mesh_seam, true);
    (void)seams_smoothed;
    return std::make_unique<SeamlessMeshShape>(slot.mesh.get());
}

void PhysicsWorld::Impl::read_shape(ColliderSlot& slot) {
    slot.desc = slot.collider->shape();
    slot.scale = slot.collider->game_object().transform().lossy_scale();
    slot.trigger = slot.collider->isTrigger;
}

// Compares the live collider with what read_shape stored, without any tolerance, so even a tiny
// change of scale counts. Anything read_shape starts to store should be compared here too.
bool PhysicsWorld::Impl::shape_changed(const ColliderSlot& slot) {
    const Collider& c = *slot.collider;
    return c.isTrigger != slot.trigger || !(c.shape() == slot.desc) ||
           c.game_object().transform().lossy_scale() != slot.scale;
}

}  // namespace platform
