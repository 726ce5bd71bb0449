#pragma once
// The toolkit's tweens: a value animated between two authored states over `duration` seconds.
// play_forward() runs the factor towards 1 (the `to` state) from wherever it stands,
// play_reverse() towards 0 (the `from` state); reset_to_beginning() puts it back at 0 without
// stopping a play in progress. A tween stands still until told to play, unless playOnEnable,
// which resets and plays it forward each time it is enabled. With ignoreTimeScale (the default)
// it runs on real time and moves during a pause.
#include "platform/component.h"
#include "platform/type_info.h"

namespace platform {

class Tween : public Component {
public:
    float duration = 1;
    bool ignoreTimeScale = true;
    bool playOnEnable = false;

    void play_forward();
    void play_reverse();
    void reset_to_beginning();
    float factor() const { return factor_; }
    bool playing() const { return playing_; }
    bool forward() const { return forward_; }

    void on_enable() override;
    void update() override;

protected:
    // Sets the animated value for a factor in [0, 1].
    virtual void apply(float factor) = 0;

private:
    float factor_ = 0;
    bool forward_ = true;
    bool playing_ = false;
};

// The fields and operations every tween shares, for the description of each concrete tween.
template <class T>
void describe_tween_timing(TypeBuilder<T>& d) {
    d.field("duration", static_cast<float T::*>(&Tween::duration))
        .field("ignoreTimeScale", static_cast<bool T::*>(&Tween::ignoreTimeScale))
        .field("playOnEnable", static_cast<bool T::*>(&Tween::playOnEnable))
        .operation("PlayForward", static_cast<void (T::*)()>(&Tween::play_forward))
        .operation("PlayReverse", static_cast<void (T::*)()>(&Tween::play_reverse))
        .operation("ResetToBeginning", static_cast<void (T::*)()>(&Tween::reset_to_beginning));
}

}  // namespace platform
