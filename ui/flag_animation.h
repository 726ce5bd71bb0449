#pragma once
// Waves a cloth flag: a random-strength push along x with a slowly swinging z part.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Cloth;
}

namespace game {

class FlagAnimation : public platform::Component {
    TOLVANEER_COMPONENT(FlagAnimation)
public:
    platform::Ref<platform::Cloth> flag;  // the cloth on this object, taken on the first frame
    float x = 2;                          // constant x part of the push
    float speedZ = 0.2f;                  // radians per second of game time, for the z swing
    float limit = 0.5f;                   // the push's random strength is 0 to this

    void start() override;
    void update() override;
};

}  // namespace game
