#pragma once
// A glare drawn over the view where its object stands; blinking flares switch it on and off
// through the component's enabled flag.
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class LensFlare : public Component {
    TOLVANEER_COMPONENT(LensFlare)
public:
    float brightness = 1;
    Color color;
    float fade_speed = 3;  // brightness per second as the flare comes into or leaves view

    void on_enable() override;
    void on_disable() override;
};

}  // namespace platform
