#pragma once
// A tappable button. A tap that starts and ends on it clicks it; while the pointer is down on it
// it shows pressed. A button that is not interactable still takes the taps that land on it, so
// nothing beneath it is clicked through it.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/type_info.h"

namespace platform {

class Button : public Component {
    TOLVANEER_COMPONENT(Button)
public:
    bool interactable = true;
    Event<> onClick;

    // Raises onClick when the button is interactable, enabled and on an active object.
    void click();
    bool can_click() const { return interactable && is_active_and_enabled(); }
    // For the pressed look.
    bool pressed() const { return pressed_ && can_click(); }

    void on_disable() override { pressed_ = false; }

private:
    friend class UiSystem;
    bool pressed_ = false;
};

}  // namespace platform
