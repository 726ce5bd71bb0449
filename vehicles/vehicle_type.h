#pragma once
// The kind of a drivable vehicle. The level manager reads it from the level's first vehicle to
// know whether the on-screen motorbike controls have a bike to drive; the contact rules pick
// cameras and controls by it at a hand-over. Authored as its number.
namespace game {

enum class VehicleType : int { Bike = 0, Car = 1, HeavyTruck = 2 };

}  // namespace game
