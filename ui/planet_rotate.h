#pragma once
// Turns a menu planet about its own axes by a fixed step each frame, whatever the frame rate.
#include "platform/component.h"

namespace game {

class planetRotate : public platform::Component {
    TOLVANEER_COMPONENT(planetRotate)
public:
    int rotateFactorZ = 0;  // whole numbers only, unlike the other two factors
    float rotateFactorY = 0;
    float rotateFactorX = 0;
    float speed = 0.1f;  // multiplies all three factors; degrees per frame

    void update() override;
};

}  // namespace game
