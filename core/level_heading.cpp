/*
 * Composes the heading once at start from the scene name and the objective, then each frame only
 * switches the drawing of the text and of the image beside it.
 */
#include "core/level_heading.h"

#include "core/saved_state.h"
#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(LevelHeading, "LevelHeading") {
    d.field("text", &LevelHeading::text)
        .field("objective", &LevelHeading::objective)
        .field("giveWayTo", &LevelHeading::giveWayTo);
}

void LevelHeading::start() {
    if (!text) return;
    const auto level = scenes::level_number(world().active_scene_name());
    // Scene "3" with the objective "Park" gives "Level 3: Park"; a scene without a level number
    // shows its own name.
    std::string line = level ? "Level " + platform::to_text(*level) : world().active_scene_name();
    if (!objective.empty()) line += ": " + objective;
    text->text = line;
}

void LevelHeading::update() {
    bool shown = true;
    // One active panel is enough to hide both.
    for (const auto& panel : giveWayTo)
        if (panel && panel->active_in_hierarchy()) shown = false;
    if (text && text->enabled() != shown) text->set_enabled(shown);
    if (auto* backing = get_component<platform::Image>(); backing && backing->enabled() != shown)
        backing->set_enabled(shown);
}

}  // namespace game
