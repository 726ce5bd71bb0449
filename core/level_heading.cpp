#include "core/level_heading.h"

#include "core/saved_state.h"
#include "platform/type_info.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(LevelHeading, "LevelHeading") {
    d.field("text", &LevelHeading::text).field("objective", &LevelHeading::objective);
}

void LevelHeading::start() {
    if (!text) return;
    const auto level = scenes::level_number(world().active_scene_name());
    std::string line = level ? "Level " + platform::to_text(*level) : world().active_scene_name();
    if (!objective.empty()) line += ": " + objective;
    text->text = line;
}

}  // namespace game
