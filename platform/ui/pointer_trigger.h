#pragma once
// Press and release events for on-screen controls that hold a value while they are pressed.
// The release reaches the control that took the press wherever the pointer comes up, and even
// when the control was hidden in between, so a held control never stays held.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/type_info.h"

namespace platform {

class PointerTrigger : public Component {
    TOLVANEER_COMPONENT(PointerTrigger)
public:
    Event<> onPointerDown;
    Event<> onPointerUp;

    bool held() const { return held_; }

private:
    friend class UiSystem;
    bool held_ = false;
};

}  // namespace platform
