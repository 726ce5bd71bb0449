/*
 * Invokes the OnTrg event each time an object tagged "Player" enters the trigger; other objects
 * are ignored.
 */
#include "vehicles/give.h"

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/type_info.h"

namespace game {

TOLVANEER_DESCRIBE(Give, "Give") { d.field("OnTrg", &Give::OnTrg); }

void Give::on_trigger_enter(platform::Collider& other) {
    if (!other.game_object().compare_tag("Player")) return;
    debug_log("Player");
    OnTrg.invoke();
}

}  // namespace game
