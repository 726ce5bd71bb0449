#pragma once
// A coin on a claimed day's tile: after `delay` seconds it chimes and flies towards the coin
// counter, and it is removed once it is within 5 units of the counter's x (or past it). Coins on
// the UI fly in canvas units between their rects' centres; others between their positions.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/type_info.h"

namespace platform {
class GameObject;
}

namespace game {

class DailyRewardAnimation : public platform::Component {
    TOLVANEER_COMPONENT(DailyRewardAnimation)
public:
    static constexpr float kArrived = 5;  // units left along x when the coin counts as arrived

    platform::Ref<platform::GameObject> coinTransform;  // the counter the coin flies to
    float speed = 2;                                    // units per second
    float delay = 0;                                    // seconds of game time before the flight
    bool hasTransform = false;                          // the flight has started

    void start() override;
    void update() override;

    void SetBool();
};

}  // namespace game
