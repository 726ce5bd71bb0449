/*
 * Writes the line a subclass builds into a text, and leaves a frame alone when the text or the
 * manager is missing.
 */
#include "core/hud_readout.h"

#include "core/game_manager_script.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace game {

void HudReadout::start() {
    if (!gameManager) gameManager = world().find_object_of_type<GameManagerScript>();
}

void HudReadout::update() {
    if (!text || !gameManager) return;
    std::string now = line(*gameManager);
    if (now == shown_) return;
    text->text = now;
    shown_ = std::move(now);
}

}  // namespace game
