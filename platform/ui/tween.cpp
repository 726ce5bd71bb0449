/*
 * Steps a factor between 0 and 1 each update and hands it to the concrete tween's apply; the play
 * calls set just direction and the playing flag.
 */
#include "platform/ui/tween.h"

#include "platform/ui/unit_interval.h"
#include "platform/world.h"

namespace platform {

void Tween::play_forward() {
    forward_ = true;
    playing_ = true;
}

void Tween::play_reverse() {
    forward_ = false;
    playing_ = true;
}

void Tween::reset_to_beginning() {
    factor_ = 0;
    apply(0);
}

void Tween::on_enable() {
    if (!playOnEnable) return;
    reset_to_beginning();
    play_forward();
}

void Tween::update() {
    if (!playing_) return;
    const Time& t = world().time();
    const double dt = ignoreTimeScale ? t.unscaled_delta : t.delta;
    // At 0.1 s with a duration of 0.5 the step is 0.2; a duration of 0 or less finishes in one
    // update.
    const float step = duration > 0 ? static_cast<float>(dt / duration) : 1.0f;
    factor_ = clamp01(factor_ + (forward_ ? step : -step));
    apply(factor_);
    if (forward_ ? factor_ >= 1 : factor_ <= 0) playing_ = false;
}

}  // namespace platform
