/*
 * Flies a coin to its counter in two phases: start() schedules SetBool(), which plays the sound
 * and sets hasTransform, and from then on update() moves the coin. Arrival is tested on every
 * update, even before the flight, and destroys this object. Without coinTransform nothing is
 * scheduled, moved or removed.
 */
#include "menu/daily_reward_animation.h"

#include <glm/geometric.hpp>

#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/ui/ui_rect.h"
#include "platform/world.h"

namespace game {

namespace {

// The search begins at the object itself, so its own source wins over one on an ancestor.
platform::AudioSource* source_in_parents(platform::GameObject& object) {
    for (platform::Transform* t = &object.transform(); t; t = t->parent())
        if (auto* source = t->game_object().get_component<platform::AudioSource>()) return source;
    return nullptr;
}

// At most `step` of the way from `from` to `to`.
template <class V>
V move_towards(const V& from, const V& to, float step) {
    // From (0, 0) to (6, 8) with step 5 the distance is 10, so the result is (3, 4). A step that
    // reaches the target returns it exactly, which prevents overshooting.
    const V gap = to - from;
    const float distance = glm::length(gap);
    return distance <= step || distance == 0 ? to : from + gap * (step / distance);
}

}  // namespace

TOLVANEER_DESCRIBE(DailyRewardAnimation, "DailyRewardAnimation") {
    d.field("coinTransform", &DailyRewardAnimation::coinTransform)
        .field("speed", &DailyRewardAnimation::speed)
        .field("delay", &DailyRewardAnimation::delay)
        .field("hasTransform", &DailyRewardAnimation::hasTransform)
        .operation("SetBool", &DailyRewardAnimation::SetBool);
}

void DailyRewardAnimation::start() {
    if (coinTransform) invoke("SetBool", delay);
}

void DailyRewardAnimation::SetBool() {
    if (auto* source = source_in_parents(game_object())) source->play();
    hasTransform = true;
}

void DailyRewardAnimation::update() {
    if (!coinTransform) return;
    const float step = speed * static_cast<float>(world().time().delta);
    auto* rect = get_component<platform::UiRect>();
    float gap_x = 0;
    if (rect) {
        const platform::Vec2 target = platform::layout_rect(*coinTransform).center();
        const platform::Vec2 at = rect->rect().center();
        // The centres and anchoredPosition have different origins, so only the difference between
        // two centres is applied.
        if (hasTransform) rect->anchoredPosition += move_towards(at, target, step) - at;
        gap_x = target.x - platform::layout_rect(game_object()).center().x;
    } else {
        platform::Transform& t = transform();
        if (hasTransform)
            t.set_position(move_towards(t.position(), coinTransform->transform().position(), step));
        gap_x = coinTransform->transform().position().x - t.position().x;
    }
    // The gap is signed, taken after the move, and ignores y: 40 keeps the coin, while 4 and -30
    // both count as arrived.
    if (gap_x < kArrived) world().destroy(game_object());
}

}  // namespace game
