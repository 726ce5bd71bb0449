#include "platform/vehicles/car_chase_camera.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/vehicles/follow_math.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(CarChaseCamera, "CarChaseCamera") {
    d.field("target", &CarChaseCamera::target)
        .field("thirdPersonDistance", &CarChaseCamera::thirdPersonDistance)
        .field("height", &CarChaseCamera::height)
        .field("followDamping", &CarChaseCamera::followDamping)
        .field("cameraMode", &CarChaseCamera::cameraMode)
        .field("cinematicOrbitSpeed", &CarChaseCamera::cinematicOrbitSpeed);
}

void CarChaseCamera::late_update() {
    if (!target) return;
    const Transform& focus = target->transform();
    Transform& t = transform();
    const double dt = world().time().delta;
    const Vec3 centre = focus.position();

    float yaw = follow::heading(focus.forward());
    float distance = thirdPersonDistance;
    if (cameraMode == CarCameraMode::Cinematic) {
        orbit_ += cinematicOrbitSpeed * static_cast<float>(dt);
        yaw += orbit_;
        distance *= 1.4f;
    } else {
        orbit_ = 0;
    }
    const float r = glm::radians(yaw);
    const Vec3 wanted = centre - Vec3(std::sin(r), 0, std::cos(r)) * distance + Vec3(0, height, 0);
    t.set_position(glm::mix(t.position(), wanted, follow::ease(followDamping, dt)));
    t.look_at(centre + Vec3(0, height * 0.3f, 0));
}

}  // namespace platform
