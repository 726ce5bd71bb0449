#pragma once
// Makes a picture flicker: now and then it blinks out for a second, at random.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Image;
}

namespace game {

class JerkyAnimation : public platform::Component {
    TOLVANEER_COMPONENT(JerkyAnimation)
public:
    platform::Ref<platform::Image> img;  // the image on this object, taken on the first frame

    void start() override;
    void fixed_update() override;

    // Runs by name one second after a blink-out was drawn.
    void disableImg();
};

}  // namespace game
