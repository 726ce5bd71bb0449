#pragma once
// Removes a temporary object (an effect, a hint) a set time after it is shown: destroys it, or
// only deactivates it so that it can be shown again.
#include "platform/component.h"

namespace game {

class DisableMe : public platform::Component {
    TOLVANEER_COMPONENT(DisableMe)
public:
    bool destroy = false;  // destroy the object instead of deactivating it
    float time = 0;        // scaled seconds; 0 removes it on the next frame

    // Each enabling starts a new countdown.
    void on_enable() override;

private:
    platform::Routine RemoveLater();
};

}  // namespace game
