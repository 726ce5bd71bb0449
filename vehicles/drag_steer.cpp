/*
 * Turns the pointer's sideways travel since a press into an axis value. Pointer events begin and
 * end a drag, update measures it, and added_ holds the share of the axis that this object has put
 * in. Only changes to that share are sent, so what others add to the axis is kept.
 */
#include "vehicles/drag_steer.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/type_info.h"
#include "platform/ui/gui_system.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(DragSteer, "DragSteer") {
    d.field("axis", &DragSteer::axis).field("fullLockShare", &DragSteer::fullLockShare);
}

float drag_steer_value(float dx, float full_lock) {
    if (!(full_lock > 0)) return 0;
    // On a screen 1000 pixels wide with a share of 0.2, full lock is 200: a drag of 50 gives 0.25
    // and one of -300 gives -1.
    return std::clamp(dx / full_lock, -1.0f, 1.0f);
}

void DragSteer::start() {
    platform::PointerTrigger* trigger = get_component<platform::PointerTrigger>();
    if (!trigger) {
        world().log().error("input: [" + game_object().name() +
                            "] a DragSteer needs a PointerTrigger on its object");
        return;
    }
    trigger_ = trigger;
    down_token_ = trigger->onPointerDown.add_listener([this] { press(); });
    up_token_ = trigger->onPointerUp.add_listener([this] { let_go(); });
    // A press made before the listeners were added would otherwise be missed.
    if (trigger->held()) press();
}

void DragSteer::on_destroy() {
    let_go();
    if (platform::PointerTrigger* t = trigger_.get()) {
        t->onPointerDown.remove_listener(down_token_);
        t->onPointerUp.remove_listener(up_token_);
    }
}

void DragSteer::press() {
    if (held_ || axis.empty() || !is_active_and_enabled()) return;
    held_ = true;
    fresh_ = true;
}

void DragSteer::update() {
    if (!held_) return;
    platform::Input& input = world().system<platform::Input>();
    const float x = input.pointer_position().x;
    if (fresh_) {
        start_x_ = x;
        fresh_ = false;
    }
    const float width = static_cast<float>(world().system<platform::GuiSystem>().screen_width());
    const float value = drag_steer_value(x - start_x_, fullLockShare * width);
    // Going from 0.25 to 0.4 adds 0.15, not 0.4.
    input.add_to_axis(axis, value - added_);
    added_ = value;
}

void DragSteer::let_go() {
    // Several paths end here, such as disabling followed by destruction; this test makes sure the
    // share is taken back once.
    if (!held_) return;
    held_ = false;
    fresh_ = false;
    world().system<platform::Input>().add_to_axis(axis, -added_);
    added_ = 0;
}

}  // namespace game
