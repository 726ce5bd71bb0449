#pragma once
// The scene's ears, usually on the camera tagged "MainCamera". While no listener is enabled on an
// active object the scene is silent: the mixer's output gain is 0 (the game's pause does this).
#include "platform/component.h"

namespace platform {

class AudioListener : public Component {
    TOLVANEER_COMPONENT(AudioListener)
public:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace platform
