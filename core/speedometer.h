#pragma once
// The HUD's speed readout, "72 km/h": the speed of whichever of the level's vehicles is active
// now (the game manager's `Vehicles`; a hand-over switches to the next one).
#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Text;
}

namespace game {

class GameManagerScript;

class Speedometer : public platform::Component {
    TOLVANEER_COMPONENT(Speedometer)
public:
    platform::Ref<GameManagerScript> gameManager;  // found in the scene when not authored
    platform::Ref<platform::Text> text;

    void start() override;
    void update() override;

private:
    int shown_ = -1;
};

}  // namespace game
