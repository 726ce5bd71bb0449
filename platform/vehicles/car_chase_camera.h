#pragma once
// The car-controller package's chase camera: rides behind and above its target at the
// third-person distance, or circles it slowly in the cinematic mode (a level's last takedown).
// It keeps the target in view whatever the target does: a car tumbling nose-up or on its roof
// does not swing the camera round (it keeps the last heading it could read), and scenery between
// the car and the camera (the wall a car was rammed against, a stack of drums) brings the camera
// in front of it. Other bodies, the cars of a fight among them, never push the camera in.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/named_enum.h"

namespace platform {

class GameObject;

enum class CarCameraMode { Follow = 0, Cinematic = 1 };
constexpr EnumNames<CarCameraMode, 2> enum_names(CarCameraMode) {
    return {{{"Follow", CarCameraMode::Follow}, {"Cinematic", CarCameraMode::Cinematic}}};
}

class CarChaseCamera : public Component {
    TOLVANEER_COMPONENT(CarChaseCamera)
public:
    Ref<GameObject> target;
    float thirdPersonDistance = 6.5f;  // metres behind the target
    float height = 2.2f;               // metres above the target
    float followDamping = 6;           // per second; higher follows tighter
    CarCameraMode cameraMode = CarCameraMode::Follow;
    float cinematicOrbitSpeed = 25;  // degrees per second around the target

    void late_update() override;

private:
    // Where the camera may stand on the way from `eye` (just above the car) to `wanted`: short of
    // the first piece of scenery in between.
    Vec3 clear_of_scenery(const Vec3& eye, const Vec3& wanted) const;

    float orbit_ = 0;  // degrees around the target in the cinematic mode
    float yaw_ = 0;    // the target's last readable heading
    bool has_yaw_ = false;
};

}  // namespace platform
