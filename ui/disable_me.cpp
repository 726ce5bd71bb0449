/*
 * Enabling the component starts a routine that waits, then removes the whole object.
 */
#include "ui/disable_me.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(DisableMe, "DisableMe") {
    d.field("destroy", &DisableMe::destroy).field("time", &DisableMe::time);
}

void DisableMe::on_enable() { start_routine(RemoveLater()); }

platform::Routine DisableMe::RemoveLater() {
    co_await platform::wait_seconds(time);
    // Read after the wait, so a change made during the countdown still counts.
    if (destroy)
        game_object().destroy();
    else
        game_object().set_active(false);
}

}  // namespace game
