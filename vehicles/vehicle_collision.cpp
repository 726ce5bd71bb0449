#include "vehicles/vehicle_collision.h"

#include "platform/type_info.h"

namespace game {

TOLVANEER_DESCRIBE(VehicleCollision, "VehicleCollision") { d.field("mycar", &VehicleCollision::mycar); }

}  // namespace game
