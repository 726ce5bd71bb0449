/*
 * Runs a panel's open and close animation: the calls choose a direction and activate the object,
 * and update moves the factor on unscaled time, deactivating the object after a close.
 */
#include "platform/ui/tween_toggle.h"

#include "platform/game_object.h"
#include "platform/ui/unit_interval.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(TweenToggle, "TweenToggle") {
    d.field("duration", &TweenToggle::duration)
        .field("playOnEnable", &TweenToggle::playOnEnable)
        .field("style", &TweenToggle::style)
        .operation("Toggle", &TweenToggle::toggle)
        .operation("PlayOpen", &TweenToggle::play_open);
}

void TweenToggle::toggle() {
    GameObject& o = game_object();
    // A panel hidden partway through may still have a factor such as 0.6, so it restarts from 0.
    // An active one keeps its factor and turns round from there.
    if (!o.active_self()) factor_ = 0;
    opening_ = !o.active_self() || !opening_;
    playing_ = true;
    o.set_active(true);
}

void TweenToggle::play_open() {
    factor_ = 0;
    opening_ = true;
    playing_ = true;
    game_object().set_active(true);
}

void TweenToggle::on_enable() {
    if (playOnEnable) {
        factor_ = 0;
        opening_ = true;
        playing_ = true;
    }
}

void TweenToggle::update() {
    if (!playing_) return;
    const double dt = world().time().unscaled_delta;
    const float step = duration > 0 ? static_cast<float>(dt / duration) : 1.0f;
    factor_ = clamp01(factor_ + (opening_ ? step : -step));
    if (factor_ > 0 && factor_ < 1) return;
    playing_ = false;
    // An opening run leaves the panel active.
    if (!opening_) game_object().set_active(false);
}

}  // namespace platform
