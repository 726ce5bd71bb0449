/*
 * Turns the velocity of the active vehicle's rigid body into the text that the base class's update
 * writes.
 */
#include "core/speedometer.h"

#include <cmath>

#include "core/game_manager_script.h"
#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "platform/util/number_text.h"

namespace game {

TOLVANEER_DESCRIBE(Speedometer, "Speedometer") { describe_readout_fields(d); }

std::string Speedometer::line(const GameManagerScript& manager) const {
    // The manager's active vehicle: a vehicle handed over stays in the scene, parked.
    const platform::Rigidbody* body = nullptr;
    if (manager.Vehicle) body = manager.Vehicle->get_component<platform::Rigidbody>();
    // Also searched when Vehicle is set but has no rigid body.
    for (const auto& vehicle : manager.Vehicles) {
        if (body) break;
        if (vehicle && vehicle->active_in_hierarchy())
            body = vehicle->get_component<platform::Rigidbody>();
    }
    // Metres per second times 3.6 is km/h: a speed of 20 reads 72. Without a body it reads 0.
    const int kmh = body ? static_cast<int>(std::lround(glm::length(body->velocity()) * 3.6f)) : 0;
    return platform::to_text(kmh) + " km/h";
}

}  // namespace game
