/*
 * Keeps the component listed in its world's RenderRegistry from on_enable to on_disable, and looks
 * up the MeshFilter anew at each call, so it stores no pointer to one.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/game_object.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/render_registry.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(MeshRenderer, "MeshRenderer") { d.field("color", &MeshRenderer::color); }

MeshFilter* MeshRenderer::filter() const { return get_component<MeshFilter>(); }

void MeshRenderer::on_enable() { world().system<RenderRegistry>().add(*this); }
void MeshRenderer::on_disable() { world().system<RenderRegistry>().remove(*this); }

}  // namespace platform
