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
    // Shown objects get at least one drawn frame: a wait of 0 begun during a frame's update would
    // otherwise resume later in that same frame.
    const uint64_t shown = world().time().frame_count;
    co_await platform::wait_seconds(time);
    if (world().time().frame_count == shown) co_await platform::next_frame();
    if (destroy)
        game_object().destroy();
    else
        game_object().set_active(false);
}

}  // namespace game
