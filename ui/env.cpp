/*
 * Lets one object survive scene changes, with the shared `instance` deciding which.
 */
#include "ui/env.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(Env, "Env") {}

void Env::start() {
    // A copy leaves before it can replace the holder.
    if (instance && instance.get() != this) {
        game_object().destroy();
        return;
    }
    instance = platform::Ref<Env>(this);
    world().keep_alive(game_object());
}

}  // namespace game
