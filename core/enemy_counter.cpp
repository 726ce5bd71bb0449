/*
 * Builds the text from the manager's counters on each call and registers the shared readout
 * fields.
 */
#include "core/enemy_counter.h"

#include "core/game_manager_script.h"
#include "platform/ui/text.h"
#include "platform/util/number_text.h"

namespace game {

TOLVANEER_DESCRIBE(EnemyCounter, "EnemyCounter") { describe_readout_fields(d); }

// Kills past the target show as they are, "4 of 3".
std::string EnemyCounter::line(const GameManagerScript& manager) const {
    return "Wrecked " + platform::to_text(manager.EnemiesKilled) + " of " +
           platform::to_text(manager.Total_Enemies);
}

}  // namespace game
