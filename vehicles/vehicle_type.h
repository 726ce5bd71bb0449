#pragma once
// The kind of a drivable vehicle. The level manager reads it from the level's first vehicle to
// know whether the on-screen motorbike controls have a bike to drive; the contact rules pick
// cameras and controls by it at a hand-over.
#include "platform/named_enum.h"

namespace game {

enum class VehicleType : int { Bike = 0, Car = 1, HeavyTruck = 2 };
constexpr platform::EnumNames<VehicleType, 3> enum_names(VehicleType) {
    return {{{"Bike", VehicleType::Bike},
             {"Car", VehicleType::Car},
             {"HeavyTruck", VehicleType::HeavyTruck}}};
}

}  // namespace game
