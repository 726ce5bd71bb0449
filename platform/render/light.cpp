/*
 * Names the light's type, colour and intensity for the component description, takes its direction
 * from the object's transform, and enters or leaves the world's RenderRegistry as it is enabled or
 * disabled.
 */
#include "platform/render/light.h"

#include "platform/game_object.h"
#include "platform/render/render_registry.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(Light, "Light") {
    d.field("type", &Light::light_type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity);
}

Vec3 Light::direction() const { return transform().forward(); }

void Light::on_enable() { world().system<RenderRegistry>().add(*this); }
void Light::on_disable() { world().system<RenderRegistry>().remove(*this); }

}  // namespace platform
