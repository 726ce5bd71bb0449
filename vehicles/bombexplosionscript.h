#pragma once
// A bomb that goes off once, a set time after the level starts: its model gives way to the
// explosion effect.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace platform {
class GameObject;
}

namespace game {

class bombexplosionscript : public platform::Component {
    TOLVANEER_COMPONENT(bombexplosionscript)
public:
    platform::Ref<platform::GameObject> Target;       // the bomb model, hidden at the explosion
    platform::Ref<platform::GameObject> ExpParticle;  // the explosion, shown at the explosion
    float TimeToInstantiateParticle = 0;              // seconds of game time

    void start() override;

    platform::Routine TargetCollision();
};

}  // namespace game
