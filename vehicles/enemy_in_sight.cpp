/*
 * Passes each pedestrian node that enters the trigger to the manager's Shoot().
 */
#include "vehicles/enemy_in_sight.h"

#include "pedestrians/nodes.h"
#include "pedestrians/pedestrian_manager.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(enemyInSight, "enemyInSight") { d.field("pm", &enemyInSight::pm); }

void enemyInSight::start() {
    // A manager set beforehand is kept; if none is found either, pm stays empty and nodes entering
    // the trigger are ignored.
    if (!pm) pm = world().find_object_of_type<PedestrianManager>();
}

void enemyInSight::on_trigger_enter(platform::Collider& other) {
    platform::GameObject& node = other.game_object();
    if (node.compare_tag(kPedestrianNodeTag) && pm) pm->Shoot(node);
}

}  // namespace game
