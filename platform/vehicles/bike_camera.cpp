#include "platform/vehicles/bike_camera.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/follow_math.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(BikeCamera, "BikeCamera") {
    d.field("target", &BikeCamera::target)
        .field("bike", &BikeCamera::bike)
        .field("distance", &BikeCamera::distance)
        .field("height", &BikeCamera::height)
        .field("speedPullBack", &BikeCamera::speedPullBack)
        .field("followDamping", &BikeCamera::followDamping);
}

void BikeCamera::late_update() {
    if (!target) return;
    const Transform& focus = target->transform();
    Transform& t = transform();
    const double dt = world().time().delta;
    const float speed = bike ? std::fabs(bike->forward_speed()) : 0.0f;
    const float back = distance + speed * speedPullBack;
    const Vec3 ahead = follow::along(follow::heading(focus.forward()));
    const Vec3 wanted = focus.position() - ahead * back + Vec3(0, height, 0);
    t.set_position(glm::mix(t.position(), wanted, follow::ease(followDamping, dt)));
    t.look_at(focus.position() + ahead * 2.0f + Vec3(0, height * 0.4f, 0));
}

}  // namespace platform
