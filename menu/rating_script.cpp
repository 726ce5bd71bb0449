/*
 * Reveals a level's stars once at start, if the saved preferences mark that level as completed.
 */
#include "menu/rating_script.h"

#include <algorithm>

#include "core/saved_state.h"
#include "platform/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(RatingScript, "RatingScript") {
    d.field("levelNo", &RatingScript::levelNo).field("starsNo", &RatingScript::starsNo);
}

void RatingScript::start() {
    if (levelNo == 0) return;
    if (world().prefs().get_int(keys::completed(levelNo), 0) != 1) return;
    platform::Transform& group = transform();
    // Bounded on both sides: a negative starsNo shows none, and 5 with three children shows three.
    // Children beyond the count keep their authored state.
    const std::size_t shown = std::min<std::size_t>(std::max(starsNo, 0), group.child_count());
    for (std::size_t i = 0; i < shown; ++i) group.child(i).game_object().set_active(true);
}

}  // namespace game
