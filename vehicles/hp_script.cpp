/*
 * Looks up the text component on its own object at start, replacing any authored reference.
 */
#include "vehicles/hp_script.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/ui/text.h"

namespace game {

TOLVANEER_DESCRIBE(HPScript, "HPScript") { d.field("HP", &HPScript::HP); }

void HPScript::start() { HP = get_component<platform::Text>(); }

}  // namespace game
