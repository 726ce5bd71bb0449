/*
 * Plays a sound once per showing of a horizontal list, using two flags that move from idle to
 * armed to played as scroll events arrive.
 */
#include "menu/scroll_script.h"

#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/ui/scroll_rect.h"

namespace game {

TOLVANEER_DESCRIBE(ScrollScript, "ScrollScript") {
    d.field("canPlay", &ScrollScript::canPlay)
        .field("isPlayed", &ScrollScript::isPlayed)
        .field("audioSource", &ScrollScript::audioSource)
        .operation("CheckHorizontalValue", &ScrollScript::CheckHorizontalValue);
}

void ScrollScript::on_enable() {
    // Clearing both flags here is what lets the sound play again at the next showing.
    canPlay = false;
    isPlayed = false;
}

void ScrollScript::CheckHorizontalValue() {
    const auto* view = get_component<platform::ScrollRect>();
    // Exactly 0.3 does not pass. Scrolling back below the threshold returns early too, but does
    // not disarm.
    if (!view || !(view->horizontal_normalized_position() > kThreshold)) return;
    if (canPlay) {
        if (isPlayed) return;
        if (audioSource)
            if (auto* source = audioSource->get_component<platform::AudioSource>()) source->play();
        isPlayed = true;
        debug_log("toont toont");
    }
    if (!isPlayed) canPlay = true;
}

}  // namespace game
