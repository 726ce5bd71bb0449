#pragma once
// Holds the mesh of a scene object. Several filters may share one mesh (clones of a template do);
// `mesh()` gives this filter a mesh of its own first, so denting one vehicle never changes another
// that uses the same model. Scenes author a generated mesh:
//   "MeshFilter": {"mesh": {"primitive": "box", "size": [2, 1, 4], "subdivisions": 2}}
// a model of the art kit: "MeshFilter": {"mesh": {"model": "sports_car"}}
// or a model file under assets/: "MeshFilter": {"mesh": {"file": "models/crate.glb"}}
// Code that keeps a mesh between frames (the renderer) holds its id and version, not a copy of
// `shared_mesh`, which would make the next `mesh()` copy again.
#include <memory>
#include <utility>

#include "platform/component.h"
#include "platform/field_traits.h"
#include "platform/render/art_kit/art_kit.h"
#include "platform/render/glb_model.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_primitives.h"

namespace platform {

class MeshFilter : public Component {
    TOLVANEER_COMPONENT(MeshFilter)
public:
    std::shared_ptr<Mesh> shared_mesh;

    // This filter's own mesh, copied from the shared one if another filter uses it too; an empty
    // new mesh when there is none.
    Mesh& mesh();
    void set_mesh(Mesh mesh) { shared_mesh = std::make_shared<Mesh>(std::move(mesh)); }
};

// Gives an object a generated mesh: its MeshFilter (added if missing) gets the primitive, and a
// MeshRenderer is added if there is none, so the object is drawn.
void give_primitive(GameObject& object, const PrimitiveDef& shape_def);

template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
    static std::string kind() { return "mesh"; }
    static void read(std::shared_ptr<Mesh>& v, const nlohmann::json& j, FieldReader& reader) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (j.is_object() && j.contains("model"))
            v = std::make_shared<Mesh>(make_model(read_model_def(j)));
        else if (j.is_object() && j.contains("file"))
            v = std::make_shared<Mesh>(read_glb_mesh(j, reader.asset_dir()));
        else
            v = std::make_shared<Mesh>(make_primitive(read_primitive_def(j)));
    }
    static void remap(std::shared_ptr<Mesh>&, const RefRemap&) {}
    static std::string text(const std::shared_ptr<Mesh>& v) {
        return v ? to_text(static_cast<int>(v->vertex_count())) + " vertices, " +
                       to_text(static_cast<int>(v->triangle_count())) + " triangles"
                 : "none";
    }
};

}  // namespace platform
