#include "core/enemy_counter.h"

#include "core/game_manager_script.h"
#include "platform/type_info.h"
#include "platform/ui/text.h"
#include "platform/util/number_text.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(EnemyCounter, "EnemyCounter") {
    d.field("gameManager", &EnemyCounter::gameManager).field("text", &EnemyCounter::text);
}

void EnemyCounter::start() {
    if (!gameManager) gameManager = world().find_object_of_type<GameManagerScript>();
}

void EnemyCounter::update() {
    if (!text || !gameManager) return;
    const int killed = gameManager->EnemiesKilled, total = gameManager->Total_Enemies;
    if (killed == shown_killed_ && total == shown_total_) return;  // the text changes with the count
    shown_killed_ = killed;
    shown_total_ = total;
    text->text = "Wrecked " + platform::to_text(killed) + " of " + platform::to_text(total);
}

}  // namespace game
