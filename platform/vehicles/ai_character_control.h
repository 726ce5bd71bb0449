#pragma once
// The standard AI character control: every frame, sends the NavigationAgent on its object to the
// target transform's position; without a target the agent stops where it is.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {

class GameObject;
class NavigationAgent;

class AiCharacterControl : public Component {
    TOLVANEER_COMPONENT(AiCharacterControl)
public:
    Ref<GameObject> target;
    Ref<NavigationAgent> agent;  // the agent on the same object when not authored

    void set_target(GameObject* object) { target = object; }

    void start() override;
    void update() override;
};

}  // namespace platform
