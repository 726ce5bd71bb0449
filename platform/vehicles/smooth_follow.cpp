#include "platform/vehicles/smooth_follow.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/vehicles/follow_math.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(SmoothFollow, "SmoothFollow") {
    d.field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("rotationDamping", &SmoothFollow::rotationDamping)
        .field("heightDamping", &SmoothFollow::heightDamping);
}

void SmoothFollow::late_update() {
    if (!target) return;
    const Transform& focus = target->transform();
    Transform& t = transform();
    const double dt = world().time().delta;
    const Vec3 centre = focus.position();

    const Vec3 offset = t.position() - centre;
    const float current_yaw = follow::heading(-offset);
    const float yaw = follow::ease_angle(current_yaw, follow::heading(focus.forward()),
                                         follow::ease(rotationDamping, dt));
    const float y =
        t.position().y + (centre.y + height - t.position().y) * follow::ease(heightDamping, dt);
    Vec3 p = centre - follow::along(yaw) * distance;
    p.y = y;
    t.set_position(p);
    t.look_at(centre);
}

}  // namespace platform
