/*
 * Poses a wheel model from the ray-cast state of a vehicle above it. The controller is looked up
 * once in start; each late update then reads its wheel list and body transform and writes a world
 * position and rotation.
 */
#include "platform/vehicles/wheel_visual.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/raycast_wheels.h"
#include "platform/vehicles/vehicle_controller.h"

namespace platform {

TOLVANEER_DESCRIBE(WheelVisual, "WheelVisual") { d.field("wheel", &WheelVisual::wheel); }

void WheelVisual::start() {
    // The walk begins at the parent and stops at the first ancestor holding a controller, so the
    // nearest vehicle wins.
    for (Transform* t = transform().parent(); t && !car_ && !bike_ && !vehicle_; t = t->parent()) {
        car_ = t->game_object().get_component<CarController>();
        bike_ = t->game_object().get_component<BikeController>();
        vehicle_ = t->game_object().get_component<VehicleController>();
    }
}

const RaycastWheels* WheelVisual::wheels() const {
    if (car_) return &car_->wheels();
    if (bike_) return &bike_->wheels();
    if (vehicle_) return &vehicle_->wheels();
    return nullptr;
}

Transform* WheelVisual::vehicle() const {
    if (car_) return &car_->transform();
    if (bike_) return &bike_->transform();
    if (vehicle_) return &vehicle_->transform();
    return nullptr;
}

void WheelVisual::late_update() {
    const RaycastWheels* all = wheels();
    if (!all || wheel < 0 || wheel >= static_cast<int>(all->wheels().size())) return;
    const WheelState& w = all->wheels()[static_cast<std::size_t>(wheel)];
    // Not null here: vehicle() tests the same handles as wheels().
    const Transform& body = *vehicle();
    // The ray starts at the mount; the wheel's centre hangs a radius above where it touches.
    const float drop = all->setup().travel - w.compression;
    // With travel 0.3 and compression 0.1 the centre sits 0.2 below the mount, along the body's
    // own down.
    transform().set_position(body.transform_point(w.mount - Vec3(0, drop, 0)));
    // Read right to left: spin about the axle, then steer, then the body's rotation.
    transform().set_rotation(body.rotation() *
                             glm::angleAxis(glm::radians(w.steerDegrees), Vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(w.spinDegrees), Vec3(1, 0, 0)));
}

}  // namespace platform
