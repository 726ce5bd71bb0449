/*
 * Picks out the cameras in drawing order and the main light from the lists that components keep
 * filled.
 */
#include "platform/render/render_registry.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"

namespace platform {

void RenderRegistry::cameras(std::vector<Camera*>& out) const {
    // Sorts a copy in the caller's vector, so the registry's own list stays in enabling order.
    out.assign(cameras_.begin(), cameras_.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

const Light* RenderRegistry::main_light() const {
    for (const Light* l : lights_)
        if (l->light_type == LightType::Directional) return l;
    return nullptr;
}

}  // namespace platform
