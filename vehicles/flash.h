#pragma once
// A blinking lens flare: a short double flash, a moment dark, then a pause of one to four seconds.
// It counts real time, so it keeps blinking while the game is paused.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace platform {
class LensFlare;
}

namespace game {

class flash : public platform::Component {
    TOLVANEER_COMPONENT(flash)
public:
    static constexpr int kMinPause = 1;  // whole seconds; the upper bound is never drawn
    static constexpr int kMaxPause = 5;
    static constexpr double kStep = 0.1;  // seconds of each flash step

    platform::Ref<platform::LensFlare> lf;  // the flare on this object

    void start() override;

    platform::Routine Flash();

private:
    void show(bool on);
};

}  // namespace game
