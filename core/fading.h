#pragma once
// Opens or closes a fade overlay: on its first frame, and each time the scene calls FadeInOut.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class TweenToggle;
}

namespace game {

class Fading : public platform::Component {
    TOLVANEER_COMPONENT(Fading)
public:
    platform::Ref<platform::TweenToggle> panelTween;

    void start() override;

    void FadeInOut();
};

}  // namespace game
