#include "platform/vehicles/wreck_skid.h"

#include "platform/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/type_info.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/driven_vehicle.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(WreckSkid, "WreckSkid") {
    d.field("deceleration", &WreckSkid::deceleration);
}

void WreckSkid::start() {
    // The wheels the vehicle was driven on, where they were.
    const DrivenVehicle v = DrivenVehicle::on(game_object());
    if (v.car)
        wheels_ = v.car->wheels();
    else if (v.bike)
        wheels_ = v.bike->wheels();
    else if (v.vehicle)
        wheels_ = v.vehicle->wheels();
}

void WreckSkid::fixed_update() {
    Rigidbody* rb = get_component<Rigidbody>();
    if (!rb) return;
    // A controller switched on again drives the wheels itself.
    const DrivenVehicle v = DrivenVehicle::on(game_object());
    if ((v.car && v.car->enabled()) || (v.bike && v.bike->enabled()) ||
        (v.vehicle && v.vehicle->enabled()))
        return;
    wheels_.skid(world().system<PhysicsWorld>(), *rb, deceleration,
                 static_cast<float>(world().time().fixed_delta));
}

}  // namespace platform
