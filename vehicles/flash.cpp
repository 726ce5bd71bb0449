/*
 * Switches a lens flare on and off from a routine that waits in real time and ends by starting
 * itself again.
 */
#include "vehicles/flash.h"

#include "platform/game_object.h"
#include "platform/render/lens_flare.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(flash, "flash") { d.field("lf", &flash::lf).routine("Flash", &flash::Flash); }

// The flare is looked up before the routine starts; without one, show() does nothing while the
// routine keeps cycling.
void flash::start() {
    lf = get_component<platform::LensFlare>();
    start_routine(&flash::Flash);
}

void flash::show(bool on) {
    if (lf) lf->set_enabled(on);
}

platform::Routine flash::Flash() {
    co_await platform::wait_realtime(world().random().range(kMinPause, kMaxPause));
    show(true);
    co_await platform::wait_realtime(kStep);
    show(true);
    co_await platform::wait_realtime(kStep);
    show(false);
    co_await platform::wait_realtime(kStep);
    show(false);
    start_routine(&flash::Flash);
}

}  // namespace game
