#pragma once
// The player's choice of on-screen steering, kept in the preferences: the left and right buttons
// (the default) or a drag sideways across the lower screen. The pedals show either way, and the
// keyboard and gamepad always steer too. On the HUD it shows the steering buttons or the drag
// zone when the level starts.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class GameObject;
class Log;
class Preferences;
}  // namespace platform

namespace game {

enum class Steering { Buttons = 0, Drag = 1 };

// The stored choice; a value that is neither logs an error and reads as the buttons.
Steering stored_steering(const platform::Preferences& prefs, platform::Log& log);
void store_steering(platform::Preferences& prefs, Steering choice);

class SteeringChoice : public platform::Component {
    TOLVANEER_COMPONENT(SteeringChoice)
public:
    std::vector<platform::Ref<platform::GameObject>> steeringButtons;
    platform::Ref<platform::GameObject> dragZone;

    void start() override;
};

}  // namespace game
