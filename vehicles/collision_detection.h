#pragma once
// A prop that bumps when a car hits it: the car's position tween replays from its beginning and
// the prop's effect starts afresh, however often it is hit.
#include "platform/component.h"

namespace game {

class CollisionDetection : public platform::Component {
    TOLVANEER_COMPONENT(CollisionDetection)
public:
    void on_collision_enter(const platform::Collision& collision) override;
};

}  // namespace game
