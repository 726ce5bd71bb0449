#include "platform/vehicles/car_chase_camera.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/type_info.h"
#include "platform/vehicles/follow_math.h"
#include "platform/world.h"

namespace platform {

namespace {
// A forward axis steeper than this (about 72°) gives no heading worth following.
constexpr float kSteepForward = 0.95f;
// How far in front of a piece of scenery the camera stops, metres.
constexpr float kSceneryMargin = 0.3f;
}  // namespace

TOLVANEER_DESCRIBE(CarChaseCamera, "CarChaseCamera") {
    d.field("target", &CarChaseCamera::target)
        .field("thirdPersonDistance", &CarChaseCamera::thirdPersonDistance)
        .field("height", &CarChaseCamera::height)
        .field("followDamping", &CarChaseCamera::followDamping)
        .field("cameraMode", &CarChaseCamera::cameraMode)
        .field("cinematicOrbitSpeed", &CarChaseCamera::cinematicOrbitSpeed);
}

Vec3 CarChaseCamera::clear_of_scenery(const Vec3& eye, const Vec3& wanted) const {
    PhysicsWorld* physics = world().find_system<PhysicsWorld>();
    if (!physics) return wanted;
    const std::optional<RaycastHit> hit = physics->linecast(eye, wanted);
    // A collider with a rigidbody is a movable body, not scenery, so it leaves the camera where it
    // was wanted.
    if (!hit || !hit->collider || hit->collider->attached_rigidbody()) return wanted;
    const Vec3 along = wanted - eye;
    const float length = glm::length(along);
    if (length <= 0) return wanted;
    // A hit at 4 m on a 6 m line puts the camera 3.7 m along it; a hit nearer than the margin puts
    // it at the eye.
    return eye + along * (std::max(hit->distance - kSceneryMargin, 0.0f) / length);
}

void CarChaseCamera::late_update() {
    if (!target) return;
    const Transform& focus = target->transform();
    Transform& t = transform();
    const double dt = world().time().delta;
    const Vec3 centre = focus.position();

    const Vec3 forward = focus.forward();
    if (std::fabs(forward.y) < kSteepForward || !has_yaw_) {
        yaw_ = follow::heading(forward);
        has_yaw_ = true;
    }
    float yaw = yaw_;
    float distance = thirdPersonDistance;
    if (cameraMode == CarCameraMode::Cinematic) {
        orbit_ += cinematicOrbitSpeed * static_cast<float>(dt);
        yaw += orbit_;
        distance *= 1.4f;
    } else {
        orbit_ = 0;
    }
    const Vec3 look = centre + Vec3(0, height * 0.3f, 0);
    const Vec3 wanted = centre - follow::along(yaw) * distance + Vec3(0, height, 0);
    Vec3 next = glm::mix(t.position(), wanted, follow::ease(followDamping, dt));
    next = clear_of_scenery(centre + Vec3(0, height * 0.5f, 0), next);
    t.set_position(next);
    t.look_at(look);
}

}  // namespace platform
