/*
 * Turns presses on a PointerTrigger into a steady addition to a named axis. The trigger's events
 * call press and let_go, and held_ pairs them: a second press adds nothing, and a let_go without a
 * press takes nothing away. That lets on_disable and on_destroy both release without checking
 * first.
 */
#include "platform/input/axis_button.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/type_info.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(AxisButton, "AxisButton") {
    d.field("axis", &AxisButton::axis).field("value", &AxisButton::value);
}

void AxisButton::start() {
    PointerTrigger* trigger = get_component<PointerTrigger>();
    if (!trigger) {
        world().log().error("input: [" + game_object().name() +
                            "] an AxisButton needs a PointerTrigger on its object");
        return;
    }
    trigger_ = trigger;
    down_token_ = trigger->onPointerDown.add_listener([this] { press(); });
    up_token_ = trigger->onPointerUp.add_listener([this] { let_go(); });
    // The down event has already fired for such a press, so the listener alone would miss it.
    if (trigger->held()) press();  // pressed before this first frame
}

void AxisButton::on_destroy() {
    let_go();
    if (PointerTrigger* t = trigger_.get()) {
        t->onPointerDown.remove_listener(down_token_);
        t->onPointerUp.remove_listener(up_token_);
    }
}

void AxisButton::press() {
    if (held_ || axis.empty() || !is_active_and_enabled()) return;
    held_ = true;
    // A value of 3 adds 1, and let_go later adds -1.
    added_ = std::clamp(value, -1.0f, 1.0f);
    world().system<Input>().add_to_axis(axis, added_);
}

void AxisButton::let_go() {
    if (!held_) return;
    held_ = false;
    world().system<Input>().add_to_axis(axis, -added_);
    added_ = 0;
}

}  // namespace platform
