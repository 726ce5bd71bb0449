#include "platform/vehicles/driven_vehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/wreck_skid.h"

namespace platform {

DrivenVehicle DrivenVehicle::on(GameObject& object) {
    // The order must match the struct's fields, which are filled by position.
    return {object.get_component<CarController>(), object.get_component<BikeController>(),
            object.get_component<VehicleController>()};
}

bool DrivenVehicle::found() const { return car || bike || vehicle; }

// A switched-off controller keeps the input it last read, but drives nothing with it.
float DrivenVehicle::throttle() const {
    if (car) return car->enabled() ? std::abs(car->accel_input()) : 0;
    if (bike)
        return bike->enabled() ? std::max(bike->throttle_input(), bike->reverse_input()) : 0;
    if (vehicle) {
        if (!vehicle->enabled()) return 0;
        return vehicle->mode == VehicleMode::Flight ? vehicle->throttle()
                                                    : std::abs(vehicle->inputs().accelerate);
    }
    return 0;
}

bool DrivenVehicle::grounded() const {
    if (car) return car->wheels().grounded_count() > 0;
    if (bike) return bike->wheels().grounded_count() > 0;
    if (vehicle) return vehicle->grounded();
    return false;
}

void DrivenVehicle::switch_off() const {
    if (car) car->set_enabled(false);
    if (bike) bike->set_enabled(false);
    if (vehicle) vehicle->set_enabled(false);
    // A car, truck or bike skids to a stop on its locked wheels; a plane is left to come down
    // as it flies.
    GameObject* object = car ? &car->game_object() : bike ? &bike->game_object() : nullptr;
    if (!object && vehicle && vehicle->mode == VehicleMode::Ground) object = &vehicle->game_object();
    if (object && !object->get_component<WreckSkid>()) object->add_component<WreckSkid>();
}

}  // namespace platform
