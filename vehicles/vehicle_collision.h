#pragma once
// One per drivable vehicle of a level: turns the vehicle's physics contacts into mission events
// for the level manager.
#include "platform/component.h"
#include "vehicles/vehicle_type.h"

namespace game {

class VehicleCollision : public platform::Component {
    TOLVANEER_COMPONENT(VehicleCollision)
public:
    using VehicleType = game::VehicleType;

    VehicleType mycar = VehicleType::Bike;  // authored; unset reads as the first kind, as the number 0
};

}  // namespace game
