#pragma once
// A sight volume that brings the streets to life: every pedestrian node it touches gets a walker
// from the level's pedestrian pool.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Collider;
}

namespace game {

class PedestrianManager;

class enemyInSight : public platform::Component {
    TOLVANEER_COMPONENT(enemyInSight)
public:
    platform::Ref<PedestrianManager> pm;  // the scene's pool when not authored

    void start() override;
    void on_trigger_enter(platform::Collider& other) override;
};

}  // namespace game
