/*
 * Showing the object starts a routine that adds each frame's time to a progress value and writes
 * it to the image's fill until the image is full.
 */
#include "menu/tick_anim.h"

#include "platform/ui/image.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(TickAnim, "TickAnim") {
    d.field("start", &TickAnim::start_progress)
        .operation("FillAnim", &TickAnim::FillAnim)
        .routine("fill", &TickAnim::fill);
}

void TickAnim::on_enable() { FillAnim(); }

void TickAnim::on_disable() {
    if (auto* image = get_component<platform::Image>()) image->set_fill_amount(0);
}

void TickAnim::FillAnim() {
    start_progress = 0;
    // A run still under way would add its own deltas to the same start_progress, and the image
    // would fill too fast.
    stop_routine(&TickAnim::fill);
    start_routine(&TickAnim::fill);
}

platform::Routine TickAnim::fill() {
    for (;;) {
        co_await platform::end_of_frame();
        start_progress += static_cast<float>(world().time().delta);
        const bool done = start_progress > 1;
        if (done) start_progress = 1;
        if (auto* image = get_component<platform::Image>()) image->set_fill_amount(start_progress);
        if (done) co_return;
    }
}

}  // namespace game
