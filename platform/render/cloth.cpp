/*
 * Names the cloth's two accelerations for the component description and keeps the component in the
 * world's RenderRegistry for as long as it is enabled.
 */
#include "platform/render/cloth.h"

#include "platform/render/render_registry.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(Cloth, "Cloth") {
    d.field("externalAcceleration", &Cloth::external_acceleration)
        .field("randomAcceleration", &Cloth::random_acceleration);
}

void Cloth::on_enable() { world().system<RenderRegistry>().add(*this); }
void Cloth::on_disable() { world().system<RenderRegistry>().remove(*this); }

}  // namespace platform
