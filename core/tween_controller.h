#pragma once
// A flag that screen objects carry for their tweens' direction; it has no behaviour of its own.
#include "platform/component.h"

namespace game {

class TweenController : public platform::Component {
    TOLVANEER_COMPONENT(TweenController)
public:
    bool isForward = false;
};

}  // namespace game
