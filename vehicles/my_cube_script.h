#pragma once
// A volume that lifts any enemy entering it to a fixed height, keeping its ground position.
#include "platform/component.h"

namespace game {

class MyCubeScript : public platform::Component {
    TOLVANEER_COMPONENT(MyCubeScript)
public:
    static constexpr float kLiftHeight = 5;  // metres, world y

    void on_trigger_enter(platform::Collider& other) override;
};

}  // namespace game
