#pragma once
// The line that says where the player is and what to do: "Level 3: Land on the runway with the
// tower". The level number is the scene's; the objective is authored per level.
#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Text;
}

namespace game {

class LevelHeading : public platform::Component {
    TOLVANEER_COMPONENT(LevelHeading)
public:
    platform::Ref<platform::Text> text;
    std::string objective;

    void start() override;
};

}  // namespace game
