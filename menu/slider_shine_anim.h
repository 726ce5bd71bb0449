#pragma once
// A bright band that sweeps across a menu widget (the shine beside it) at intervals: the first
// sweep after startWaitTime, then one every repeatWaitTime seconds after the last one ended.
#include "platform/component.h"
#include "platform/routine.h"

namespace game {

class SliderShineAnim : public platform::Component {
    TOLVANEER_COMPONENT(SliderShineAnim)
public:
    float startWaitTime = 0;
    float repeatWaitTime = 8;
    float start = 0;  // the band's position, 0 to 1; kept when disabled, so a sweep resumes
    float speed = 1;  // positions per second

    void on_enable() override;
    void on_disable() override;

    platform::Routine StartWait();
    platform::Routine StartSlide();
};

}  // namespace game
