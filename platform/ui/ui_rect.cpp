/*
 * Computes widget rects by climbing to a canvas or the root and applying each UiRect to its
 * parent's rect on the way back down.
 */
#include "platform/ui/ui_rect.h"

#include "platform/game_object.h"
#include "platform/ui/canvas.h"

namespace platform {

TOLVANEER_DESCRIBE(UiRect, "UiRect") {
    d.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta);
}

// With a parent 200 wide at x 0, anchors 0 to 1, pivot 0.5 and size delta -20, the width is 180
// and x is 100 - 90 = 10, a margin of 10 on both sides.
Rect UiRect::compute(const Rect& parent) const {
    const Vec2 lo = parent.position() + parent.size() * anchorMin;
    const Vec2 hi = parent.position() + parent.size() * anchorMax;
    const Vec2 size = (hi - lo) + sizeDelta;
    const Vec2 reference = lo + (hi - lo) * pivot;
    const Vec2 corner = reference + anchoredPosition - size * pivot;
    return {corner.x, corner.y, size.x, size.y};
}

Rect UiRect::rect() const { return layout_rect(game_object()); }

Rect layout_rect(const GameObject& object) {
    // A canvas ends the climb, even one nested in another.
    if (const Canvas* canvas = object.get_component<Canvas>()) return canvas->rect();
    const Transform* parent = object.transform().parent();
    const Rect outer = parent ? layout_rect(parent->game_object()) : Rect{0, 0, 960, 640};
    const UiRect* own = object.get_component<UiRect>();
    return own ? own->compute(outer) : outer;
}

}  // namespace platform
