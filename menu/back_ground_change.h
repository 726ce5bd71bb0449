#pragma once
// The menu's background slideshow: two stacked pictures; every 3 s the upper one fades out to
// reveal the lower, then takes its picture while the lower draws a new one at random.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace platform {
class Image;
}  // namespace platform

namespace game {

class BackGroundChange : public platform::Component {
    TOLVANEER_COMPONENT(BackGroundChange)
public:
    std::vector<std::string> sprites;
    platform::Ref<platform::Image> bG1;  // the upper layer
    platform::Ref<platform::Image> bG2;  // the lower layer
    float speed = 0;                     // alpha lost per second while fading
    bool change = false;                 // a fade is in progress

    void start() override;
    void update() override;

    platform::Routine waitForBackGroundToChange();
};

}  // namespace game
