#include "platform/vehicles/trailer_hitch.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/type_info.h"

namespace platform {

TOLVANEER_DESCRIBE(TrailerHitch, "TrailerHitch") {
    d.field("tractor", &TrailerHitch::tractor)
        .field("hitch", &TrailerHitch::hitch)
        .field("kingpin", &TrailerHitch::kingpin)
        .field("axle", &TrailerHitch::axle);
}

void TrailerHitch::fixed_update() {
    if (!tractor) return;
    Transform& own = transform();
    const Vec3 coupling = tractor->transform().transform_point(hitch);
    // The axle stays where it was and the trailer turns to point from it at the moved coupling.
    const Vec3 axle_point = own.transform_point(Vec3(kingpin.x, kingpin.y, axle));
    Vec3 towards = coupling - axle_point;
    towards.y = 0;
    float yaw = own.euler_angles().y;
    if (glm::length(towards) > 1e-4f) yaw = glm::degrees(std::atan2(towards.x, towards.z));
    own.set_euler_angles(Vec3(0, yaw, 0));
    own.set_position(coupling - own.rotation() * kingpin);
}

}  // namespace platform
