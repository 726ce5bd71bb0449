#include "core/speedometer.h"

#include <cmath>

#include "core/game_manager_script.h"
#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/type_info.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(Speedometer, "Speedometer") {
    d.field("gameManager", &Speedometer::gameManager).field("text", &Speedometer::text);
}

void Speedometer::start() {
    if (!gameManager) gameManager = world().find_object_of_type<GameManagerScript>();
}

void Speedometer::update() {
    if (!text || !gameManager) return;
    // The manager's active vehicle: a vehicle handed over stays in the scene, parked.
    const platform::Rigidbody* body = nullptr;
    if (gameManager->Vehicle) body = gameManager->Vehicle->get_component<platform::Rigidbody>();
    for (const auto& vehicle : gameManager->Vehicles) {
        if (body) break;
        if (vehicle && vehicle->active_in_hierarchy())
            body = vehicle->get_component<platform::Rigidbody>();
    }
    const int kmh = body ? static_cast<int>(std::lround(glm::length(body->velocity()) * 3.6f)) : 0;
    if (kmh == shown_) return;  // the text changes only when the figure does
    shown_ = kmh;
    text->text = platform::to_text(kmh) + " km/h";
}

}  // namespace game
