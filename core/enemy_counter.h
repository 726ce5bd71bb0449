#pragma once
// The HUD's enemy count on combat levels, "Wrecked 1 of 3": the level manager's destroyed
// enemies against the number the level asks for.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Text;
}

namespace game {

class GameManagerScript;

class EnemyCounter : public platform::Component {
    TOLVANEER_COMPONENT(EnemyCounter)
public:
    platform::Ref<GameManagerScript> gameManager;  // found in the scene when not authored
    platform::Ref<platform::Text> text;

    void start() override;
    void update() override;

private:
    int shown_killed_ = -1;
    int shown_total_ = -1;
};

}  // namespace game
