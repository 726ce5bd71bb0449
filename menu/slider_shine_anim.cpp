/*
 * Moves a shine band across its widget by chaining routines: StartWait delays the first sweep, and
 * StartSlide restarts itself after each pause. Both work on the start field, which holds the
 * position between runs.
 */
#include "menu/slider_shine_anim.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/ui/shine.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(SliderShineAnim, "SliderShineAnim") {
    d.field("startWaitTime", &SliderShineAnim::startWaitTime)
        .field("repeatWaitTime", &SliderShineAnim::repeatWaitTime)
        .field("start", &SliderShineAnim::start)
        .field("speed", &SliderShineAnim::speed)
        .routine("StartWait", &SliderShineAnim::StartWait)
        .routine("StartSlide", &SliderShineAnim::StartSlide);
}

void SliderShineAnim::on_enable() { start_routine(&SliderShineAnim::StartWait); }

void SliderShineAnim::on_disable() { stop_routine(&SliderShineAnim::StartSlide); }

platform::Routine SliderShineAnim::StartWait() {
    co_await platform::wait_seconds(startWaitTime);
    start_routine(&SliderShineAnim::StartSlide);
}

platform::Routine SliderShineAnim::StartSlide() {
    auto* shine = get_component<platform::Shine>();
    // Needs a positive speed to end. At speed 1 a sweep from 0 lasts about a second, so with a
    // repeat wait of 8 the sweeps begin roughly nine seconds apart.
    while (start <= 1) {
        co_await platform::end_of_frame();
        start += static_cast<float>(world().time().delta) * speed;
        if (shine) shine->set_position(start);
    }
    // Reset before the pause, so the next sweep starts from the beginning.
    start = 0;
    if (shine) shine->set_position(0);
    co_await platform::wait_seconds(repeatWaitTime);
    start_routine(&SliderShineAnim::StartSlide);
}

}  // namespace game
