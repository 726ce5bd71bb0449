/*
 * Describes a canvas's authored fields, converts the screen size to canvas units, and adds or
 * removes the canvas in the UiSystem as it is enabled or disabled. Sizes are computed from
 * GuiSystem on each call, so a resize shows at once.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/ui/gui_system.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(Canvas, "Canvas") {
    d.field("referenceResolution", &Canvas::referenceResolution)
        .field("sortOrder", &Canvas::sortOrder);
}

float Canvas::scale_factor() const {
    // A broken reference size falls back to one pixel per unit rather than dividing by zero.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const GuiSystem& screen = world().system<GuiSystem>();
    // For a 1920 x 1080 screen and a 960 x 640 reference, min(2, 1.6875) is 1.6875 and rect() is
    // about 1137.8 x 640.
    return std::min(screen.screen_width() / referenceResolution.x,
                    screen.screen_height() / referenceResolution.y);
}

Rect Canvas::rect() const {
    const GuiSystem& screen = world().system<GuiSystem>();
    const float s = scale_factor();
    return {0, 0, screen.screen_width() / s, screen.screen_height() / s};
}

void Canvas::on_enable() { world().system<UiSystem>().add_canvas(*this); }
void Canvas::on_disable() { world().system<UiSystem>().remove_canvas(*this); }

}  // namespace platform
