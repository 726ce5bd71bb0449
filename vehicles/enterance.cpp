/*
 * Plays the gates' rotation tweens forward when an object tagged "Player" enters the trigger and
 * in reverse when it leaves; both handlers go through swing().
 */
#include "vehicles/enterance.h"

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/type_info.h"
#include "platform/ui/tween_rotation.h"

namespace game {

TOLVANEER_DESCRIBE(Enterance, "Enterance") { d.field("enterancegate", &Enterance::enterancegate); }

void Enterance::on_trigger_enter(platform::Collider& other) {
    if (!other.game_object().compare_tag("Player")) return;
    debug_log("player" + other.game_object().name());
    swing(true);
}

void Enterance::on_trigger_exit(platform::Collider& other) {
    if (other.game_object().compare_tag("Player")) swing(false);
}

// From wherever each gate stands, so a player who backs out mid-swing closes it again.
void Enterance::swing(bool open) {
    // Empty entries and gates without a tween are skipped one by one, so a gap in the list does
    // not stop the gates after it.
    for (const auto& gate : enterancegate) {
        if (!gate) continue;
        auto* tween = gate->get_component<platform::TweenRotation>();
        if (!tween) continue;
        if (open)
            tween->play_forward();
        else
            tween->play_reverse();
    }
}

}  // namespace game
