#pragma once
// An on-screen control that works an input axis, as a held key does: while its object's
// PointerTrigger is held, the axis reads `value` more (a gas pedal on "Vertical" at 1, a brake
// pedal at -1, a steering button on "Horizontal"). Whatever reads the axis, a car, a plane's
// throttle or a script, cannot tell it from the keyboard. Let go, hidden or destroyed, it lets go
// of the axis too.
#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {

class PointerTrigger;

class AxisButton : public Component {
    TOLVANEER_COMPONENT(AxisButton)
public:
    std::string axis;  // the input axis it works
    float value = 1;   // what it adds while held, -1 … 1

    bool held() const { return held_; }

    void start() override;
    void on_disable() override { let_go(); }
    void on_destroy() override;

private:
    void press();
    void let_go();

    Ref<PointerTrigger> trigger_;
    uint32_t down_token_ = 0, up_token_ = 0;
    bool held_ = false;
    float added_ = 0;  // what it added, so changing `value` while held cannot leave a remainder
};

}  // namespace platform
