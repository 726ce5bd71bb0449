#pragma once
// The root of a UI: its children are laid out in canvas units against a reference resolution.
// The canvas scales uniformly so the reference fits the screen and widens along the longer side:
// scale = min(W / ref.x, H / ref.y), size = screen / scale. A later sort order draws on top and
// takes taps first. Canvases register with the UiSystem while enabled.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/type_info.h"
#include "platform/ui/rect.h"

namespace platform {

class Canvas : public Component {
    TOLVANEER_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{960, 640};
    int sortOrder = 0;

    // Screen pixels per canvas unit.
    float scale_factor() const;
    // The canvas in canvas units, origin at the bottom left.
    Rect rect() const;
    // A screen point (pixels, origin bottom left, y up) in canvas units.
    Vec2 screen_to_canvas(Vec2 screen_point) const { return screen_point / scale_factor(); }

    void on_enable() override;
    void on_disable() override;
};

}  // namespace platform
