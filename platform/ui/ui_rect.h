#pragma once
// Where a widget sits inside its parent, in canvas units (origin bottom left, y up). The anchors
// are fractions of the parent's rect; the pivot is a fraction of this rect; the anchored
// position places the pivot relative to the anchors' reference point; the size delta is the
// size beyond the anchors' span (the whole size when both anchors meet). An object without a
// UiRect fills its parent; a canvas fills the screen. The transform plays no part in UI layout.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/type_info.h"
#include "platform/ui/rect.h"

namespace platform {

class GameObject;

class UiRect : public Component {
    TOLVANEER_COMPONENT(UiRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // This rect inside a parent rect.
    Rect compute(const Rect& parent) const;
    // This rect in its canvas.
    Rect rect() const;
};

// The rect of any object in its canvas: its canvas's rect, its UiRect inside its parent's rect,
// or its parent's rect. Objects outside every canvas lie in a 960 × 640 reference screen.
Rect layout_rect(const GameObject& object);

}  // namespace platform
