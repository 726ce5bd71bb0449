#pragma once
// An attacker on a big rig: every few seconds it swings the rig to a new heading and fires along
// its forward axis; where the shot meets the terrain a fire starts and burns on.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace platform {
class GameObject;
}

namespace game {

class attackontruck : public platform::Component {
    TOLVANEER_COMPONENT(attackontruck)
public:
    static constexpr float kMinPause = 4;  // seconds of game time between shots
    static constexpr float kMaxPause = 6;
    static constexpr int kMinHeading = -60;  // degrees; the upper bound is never drawn
    static constexpr int kMaxHeading = 60;

    platform::Ref<platform::GameObject>
        BigRigGameobject;                         // turned, and fires along its forward axis
    platform::Ref<platform::GameObject> BonFire;  // the fire to create at a hit

    void start() override;

    platform::Routine Attackontruck();

private:
    void fire();
};

}  // namespace game
