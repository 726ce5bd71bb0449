#pragma once
// A frame-rate readout for developers: "FPS: 30" in the text widget on the same object, renewed
// every `frequency` scaled seconds, so it stands still while the game is paused.
#include <string>

#include "platform/component.h"
#include "platform/routine.h"

namespace game {

class MobileUtilsScript : public platform::Component {
    TOLVANEER_COMPONENT(MobileUtilsScript)
public:
    float frequency = 1;
    std::string fps;  // the last readout

    void start() override;

private:
    platform::Routine FPS();
};

}  // namespace game
