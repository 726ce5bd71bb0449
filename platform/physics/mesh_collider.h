#pragma once
// A triangle mesh: `vertices` in the object's frame and `triangles`, three vertex indices each.
// On a static object it is the exact surface (terrain, ramps, buildings); on a body, which must
// stay convex to tumble, its convex hull. Its triangles may be wound either way, and a body sliding
// from one onto the next crosses the seam as if the two were one face. A mesh with an index out of
// range collides with nothing and is reported once in the log.
#include <vector>

#include "platform/physics/collider.h"
#include "platform/type_info.h"

namespace platform {

class MeshCollider : public Collider {
    TOLVANEER_COMPONENT(MeshCollider)
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    // Replaces the mesh; the physics world rebuilds it before its next step or query.
    void set_mesh(std::vector<Vec3> new_vertices, std::vector<int> new_triangles);

    ShapeDesc shape() const override;

private:
    uint32_t revision_ = 0;
};

}  // namespace platform
