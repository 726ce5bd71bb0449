/*
 * Flips the tween toggle on the same object when PlayAnim is called; without such a component the
 * call does nothing.
 */
#include "ui/play_ui_anim.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/ui/tween_toggle.h"

namespace game {

TOLVANEER_DESCRIBE(PlayUIAnim, "PlayUIAnim") {
    d.field("delay", &PlayUIAnim::delay).operation("PlayAnim", &PlayUIAnim::PlayAnim);
}

void PlayUIAnim::PlayAnim() {
    if (auto* tween = get_component<platform::TweenToggle>()) tween->toggle();
}

}  // namespace game
