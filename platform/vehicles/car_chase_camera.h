#pragma once
// The car-controller package's chase camera: rides behind and above its target at the
// third-person distance, or circles it slowly in the cinematic mode (a level's last takedown).
#include "platform/component.h"
#include "platform/handle.h"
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
    float orbit_ = 0;  // degrees around the target in the cinematic mode
};

}  // namespace platform
