/*
 * Names the flare's brightness, colour and fade speed for the component description, and keeps the
 * component in the world's RenderRegistry only while it is enabled.
 */
#include "platform/render/lens_flare.h"

#include "platform/render/render_registry.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(LensFlare, "LensFlare") {
    d.field("brightness", &LensFlare::brightness)
        .field("color", &LensFlare::color)
        .field("fadeSpeed", &LensFlare::fade_speed);
}

void LensFlare::on_enable() { world().system<RenderRegistry>().add(*this); }
void LensFlare::on_disable() { world().system<RenderRegistry>().remove(*this); }

}  // namespace platform
