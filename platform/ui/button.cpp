/*
 * Describes the button's two authored fields and raises onClick only while can_click() holds.
 */
#include "platform/ui/button.h"

namespace platform {

TOLVANEER_DESCRIBE(Button, "Button") {
    d.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

void Button::click() {
    if (can_click()) onClick.invoke();
}

}  // namespace platform
