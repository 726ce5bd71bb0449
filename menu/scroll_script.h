#pragma once
// A one-shot sound for a horizontal list: scrolled past 30 % of its range, the first change arms
// it, the second plays it, and it stays quiet until the list is shown again.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace game {

class ScrollScript : public platform::Component {
    TOLVANEER_COMPONENT(ScrollScript)
public:
    bool canPlay = false;
    bool isPlayed = false;
    platform::Ref<platform::GameObject> audioSource;  // carries the audio source to play

    static constexpr float kThreshold = 0.3f;

    void on_enable() override;

    // Bound to the scroll view's value-changed event.
    void CheckHorizontalValue();
};

}  // namespace game
