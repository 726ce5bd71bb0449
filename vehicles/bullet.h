#pragma once
// A slow projectile: it creeps along its forward axis and is gone two real seconds after its first
// frame, paused or not.
#include "platform/component.h"

namespace game {

class Bullet : public platform::Component {
    TOLVANEER_COMPONENT(Bullet)
public:
    static constexpr float kLifetime = 2;  // seconds of real time
    static constexpr float kSpeed = 0.8f;  // metres per second of game time

    float startTime = 0;  // real seconds since start-up at the first frame

    void start() override;
    void update() override;
};

}  // namespace game
