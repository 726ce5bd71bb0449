/*
 * Sends a list of state names to an animator in one pass, the index in the list doubling as the
 * layer number. Enabling the object picks the animator and plays the authored list; the overload
 * with a parameter plays a caller's list by the same path.
 */
#include "ui/play_animation_script.h"

#include "platform/game_object.h"
#include "platform/render/animator.h"
#include "platform/type_info.h"

namespace game {

namespace {
// Each transition takes this share of the length of the state it goes to.
constexpr float kCrossFade = 0.1f;
}  // namespace

TOLVANEER_DESCRIBE(PlayAnimationScript, "PlayAnimationScript") {
    d.field("animator", &PlayAnimationScript::animator)
        .field("stateNames", &PlayAnimationScript::stateNames)
        .operation("PlayAnims",
                   static_cast<void (PlayAnimationScript::*)()>(&PlayAnimationScript::PlayAnims))
        .operation("PlayAnims",
                   static_cast<void (PlayAnimationScript::*)(const std::vector<std::string>&)>(
                       &PlayAnimationScript::PlayAnims));
}

void PlayAnimationScript::on_enable() {
    // An animator on the object itself replaces the authored reference, which otherwise stays.
    if (auto* own = get_component<platform::Animator>()) animator = own;
    if (animator) PlayAnims();
}

void PlayAnimationScript::PlayAnims() { PlayAnims(stateNames); }

void PlayAnimationScript::PlayAnims(const std::vector<std::string>& stateAnims) {
    if (!animator) return;
    // With {"Idle", ""} layer 0 fades to "Idle" and layer 1 to "Null"; layers past the end of the
    // list get no call.
    for (std::size_t i = 0; i < stateAnims.size(); ++i)
        animator->cross_fade(stateAnims[i].empty() ? "Null" : stateAnims[i], kCrossFade,
                             static_cast<int>(i));
}

}  // namespace game
