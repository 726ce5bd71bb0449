#pragma once
// A HUD line read off the level's game manager each frame (the speed, the enemy count): the
// manager is found in the scene when not authored, and the text is rewritten only when the line
// it would show changes.
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/type_info.h"

namespace platform {
class Text;
}

namespace game {

class GameManagerScript;

class HudReadout : public platform::Component {
public:
    platform::Ref<GameManagerScript> gameManager;  // found in the scene when not authored
    platform::Ref<platform::Text> text;

    void start() override;
    void update() override;

protected:
    // The line for the manager as it stands.
    virtual std::string line(const GameManagerScript& manager) const = 0;

private:
    std::optional<std::string> shown_{};  // none until the first line is written
};

// The fields every readout shares, for the description of each concrete readout (its .cpp
// includes the text and game manager headers).
template <class T>
void describe_readout_fields(platform::TypeBuilder<T>& d) {
    d.field("gameManager",
            static_cast<platform::Ref<GameManagerScript> T::*>(&HudReadout::gameManager))
        .field("text", static_cast<platform::Ref<platform::Text> T::*>(&HudReadout::text));
}

}  // namespace game
