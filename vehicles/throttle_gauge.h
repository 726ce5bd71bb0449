#pragma once
// The plane's throttle lever as the player sees it: an image filled from the bottom as far as the
// throttle stands open, so the setting the POWER buttons and W/S leave behind is always in view.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Image;
class VehicleController;
}  // namespace platform

namespace game {

class ThrottleGauge : public platform::Component {
    TOLVANEER_COMPONENT(ThrottleGauge)
public:
    platform::Ref<platform::VehicleController> vehicle;
    platform::Ref<platform::Image> fill;  // the image on this object when not authored

    void start() override;
    void update() override;
};

}  // namespace game
