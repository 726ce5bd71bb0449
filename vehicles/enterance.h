#pragma once
// Gates that swing open while the player's vehicle is inside this trigger and close behind it.
// Each gate carries a rotation tween from closed to open.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class GameObject;
}

namespace game {

class Enterance : public platform::Component {
    TOLVANEER_COMPONENT(Enterance)
public:
    std::vector<platform::Ref<platform::GameObject>> enterancegate;

    void on_trigger_enter(platform::Collider& other) override;
    void on_trigger_exit(platform::Collider& other) override;

private:
    void swing(bool open);
};

}  // namespace game
