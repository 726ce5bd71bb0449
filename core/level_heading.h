#pragma once
// The line that says where the player is and what to do: "Level 3: Land on the runway with the
// tower". The level number is the scene's; the objective is authored per level. While a panel it
// gives way to is shown (the landing cue or the hurry-up offer in its place), the line and its
// backing are not drawn.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace game {

class LevelHeading : public platform::Component {
    TOLVANEER_COMPONENT(LevelHeading)
public:
    platform::Ref<platform::Text> text;
    std::string objective;
    std::vector<platform::Ref<platform::GameObject>> giveWayTo;

    void start() override;
    void update() override;
};

}  // namespace game
