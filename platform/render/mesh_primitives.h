#pragma once
// Generated meshes for scene objects that have no model: box, plane, cylinder and sphere, centred
// on the origin, filling `size` (the plane lies in x–z at y = 0 and ignores size.y). Normals point
// outwards. `subdivisions` (1 to kMaxSubdivisions) sets how finely they are cut:
//   box       each face s × s quads                      6(s+1)² vertices, 12s² triangles
//   plane     s × s quads                                 (s+1)² vertices, 2s² triangles
//   cylinder  8s sides, s rows, flat caps                 8s(s+1) + 2(8s+1) vertices, 16s² + 16s
//   triangles sphere    8s meridians, 4s bands, one vertex a pole   2 + 8s(4s−1) vertices,
//   16s(4s−1) triangles
// A box's faces and a cylinder's caps have their own vertices, so their edges shade sharp.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/math.h"
#include "platform/render/mesh.h"

namespace platform {

enum class PrimitiveShape { Box, Plane, Cylinder, Sphere };

struct PrimitiveDef {
    static constexpr int kMaxSubdivisions = 64;
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 size{1};
    int subdivisions = 1;
};

Mesh make_box(const Vec3& size, int subdivisions = 1);
Mesh make_plane(const Vec3& size, int subdivisions = 1);
Mesh make_cylinder(const Vec3& size, int subdivisions = 1);
// A cylinder of 8 × `subdivisions` sides cut into `rows` rows (1 to kMaxSubdivisions) along its
// height instead: a straight wall looks the same in one row.
Mesh make_cylinder(const Vec3& size, int subdivisions, int rows);
Mesh make_sphere(const Vec3& size, int subdivisions = 1);
Mesh make_primitive(const PrimitiveDef& shape_def);

const char* primitive_name(PrimitiveShape shape);
// {"primitive": "box" | "plane" | "cylinder" | "sphere", "size": [x, y, z], "subdivisions": n};
// size and subdivisions are optional (1, 1, 1 and 1). Throws FieldError on anything else.
PrimitiveDef read_primitive_def(const nlohmann::json& j);

}  // namespace platform
