#pragma once
// Numbered screenshots for developers: each press of F12 saves Screenshot<num>.png to the data
// folder. The number is kept in the preferences, so a later run goes on from it.
#include "platform/component.h"
#include "platform/input/key.h"

namespace game {

class CaptureScreen : public platform::Component {
    TOLVANEER_COMPONENT(CaptureScreen)
public:
    int num = 0;  // the number of the next screenshot

    // F12 rather than a letter, which the driving keys may want.
    static constexpr platform::Key kKey = platform::Key::F12;

    void start() override;
    void update() override;
};

}  // namespace game
