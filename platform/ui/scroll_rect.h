#pragma once
// A horizontally scrolling view. Its content is placed so that position 0 shows the content's
// left edge at the view's left edge and position 1 its right edge at the view's right edge.
// Dragging across the view scrolls it; setting the position in code does too. The value-changed
// event fires with the new position whenever it changes, and only then. With clipping on,
// children show and take taps only inside the view.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/type_info.h"

namespace platform {

class UiRect;

class ScrollRect : public Component {
    TOLVANEER_COMPONENT(ScrollRect)
public:
    Ref<UiRect> content;
    bool clipping = true;
    Event<float> onValueChanged;

    // 0 to 1; values outside are clamped.
    float horizontal_normalized_position() const;
    void set_horizontal_normalized_position(float position);
    // Moves the content by `canvas_units` to the right, as a drag does.
    void drag_by(float canvas_units);
    // How far the content can move, in canvas units: its width beyond the view's.
    float range() const;
    // Places the content for the current position; late_update does it every frame.
    void place_content();

    void late_update() override { place_content(); }

    // For the type description: the stored position is private so that it stays clamped.
    static float ScrollRect::*position_field() { return &ScrollRect::position_; }

private:
    float position_ = 0;
};

}  // namespace platform
