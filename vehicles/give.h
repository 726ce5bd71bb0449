#pragma once
// A zone that fires its scene event when the player's vehicle drives in: pickups, level events.
#include "platform/component.h"
#include "platform/event.h"

namespace game {

class Give : public platform::Component {
    TOLVANEER_COMPONENT(Give)
public:
    using tg = platform::Event<>;

    tg OnTrg;

    void on_trigger_enter(platform::Collider& other) override;
};

}  // namespace game
