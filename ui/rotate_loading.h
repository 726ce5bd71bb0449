#pragma once
// Spins a loading icon about its own z axis by a fixed step each frame, whatever the frame rate.
#include "platform/component.h"

namespace game {

class RotateLoading : public platform::Component {
    TOLVANEER_COMPONENT(RotateLoading)
public:
    float speed = 0;  // 75 gives 1 degree per frame

    void update() override;
};

}  // namespace game
