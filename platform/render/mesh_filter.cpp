/*
 * Gives a filter a mesh of its own when someone asks to change it, and fits objects out with a
 * generated mesh and a renderer to draw it.
 */
#include "platform/render/mesh_filter.h"

#include "platform/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/type_info.h"

namespace platform {

TOLVANEER_DESCRIBE(MeshFilter, "MeshFilter") { d.field("mesh", &MeshFilter::shared_mesh); }

Mesh& MeshFilter::mesh() {
    if (!shared_mesh)
        shared_mesh = std::make_shared<Mesh>();
    else if (shared_mesh.use_count() > 1)
        shared_mesh = std::make_shared<Mesh>(*shared_mesh);
    return *shared_mesh;
}

void give_primitive(GameObject& object, const PrimitiveDef& shape_def) {
    MeshFilter* filter = object.get_component<MeshFilter>();
    if (!filter) filter = &object.add_component<MeshFilter>();
    // set_mesh makes a fresh mesh, so filters that shared the old one keep it unchanged.
    filter->set_mesh(make_primitive(shape_def));
    if (!object.get_component<MeshRenderer>()) object.add_component<MeshRenderer>();
}

}  // namespace platform
