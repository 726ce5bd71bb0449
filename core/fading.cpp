/*
 * Toggles the panel's tween through one method, which start() also calls.
 */
#include "core/fading.h"

#include "platform/type_info.h"
#include "platform/ui/tween_toggle.h"

namespace game {

TOLVANEER_DESCRIBE(Fading, "Fading") {
    d.field("panelTween", &Fading::panelTween).operation("FadeInOut", &Fading::FadeInOut);
}

void Fading::start() { FadeInOut(); }

void Fading::FadeInOut() {
    // An unset panel makes the call do nothing.
    if (panelTween) panelTween->toggle();
}

}  // namespace game
