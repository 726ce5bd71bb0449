#pragma once
// Keeps the radar camera 1000 m above the active vehicle, turning with the vehicle's heading only.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class GameObject;
}

namespace game {

class followplane : public platform::Component {
    TOLVANEER_COMPONENT(followplane)
public:
    static constexpr float kHeight = 1000;  // metres above the vehicle

    platform::Ref<platform::GameObject> planeTarget;  // replaced at a hand-over

    void update() override;
};

}  // namespace game
