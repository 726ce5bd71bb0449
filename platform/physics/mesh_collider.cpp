#include "platform/physics/mesh_collider.h"

namespace platform {

TOLVANEER_DESCRIBE(MeshCollider, "MeshCollider") {
    physics_detail::describe_collider<MeshCollider>(d);
    d.field("vertices", &MeshCollider::vertices).field("triangles", &MeshCollider::triangles);
}

void MeshCollider::set_mesh(std::vector<Vec3> new_vertices, std::vector<int> new_triangles) {
    vertices = std::move(new_vertices);
    triangles = std::move(new_triangles);
    ++revision_;
}

ShapeDesc MeshCollider::shape() const {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Mesh;
    s.vertices = &vertices;
    s.triangles = &triangles;
    // The counts also catch a mesh assigned field by field instead of through set_mesh.
    s.vertex_count = vertices.size();
    s.index_count = triangles.size();
    s.revision = revision_;
    return s;
}

}  // namespace platform
