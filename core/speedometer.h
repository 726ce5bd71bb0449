#pragma once
// The HUD's speed readout, "72 km/h": the speed of the level's active vehicle (the game manager's
// `Vehicle`, which a hand-over switches to the next one; without it the first of `Vehicles` that
// is active).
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
