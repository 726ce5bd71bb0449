/*
 * Stacks children along one axis by advancing a cursor from the leading padding, rewriting each
 * placed child's anchors and anchored position, and records the total extent for content_length
 * and fitContent.
 */
#include "platform/ui/layout_group.h"

#include "platform/game_object.h"
#include "platform/ui/ui_rect.h"

namespace platform {

TOLVANEER_DESCRIBE(LayoutGroup, "LayoutGroup") {
    d.field("axis", &LayoutGroup::axis)
        .field("spacing", &LayoutGroup::spacing)
        .field("paddingLeft", &LayoutGroup::paddingLeft)
        .field("paddingRight", &LayoutGroup::paddingRight)
        .field("paddingTop", &LayoutGroup::paddingTop)
        .field("paddingBottom", &LayoutGroup::paddingBottom)
        .field("fitContent", &LayoutGroup::fitContent);
}

void LayoutGroup::refresh() {
    const bool horizontal = axis == LayoutAxis::Horizontal;
    float cursor = horizontal ? paddingLeft : paddingTop;
    int placed = 0;
    for (Transform* child : transform().children()) {
        GameObject& o = child->game_object();
        UiRect* r = o.get_component<UiRect>();
        if (!r || !o.active_self() || o.is_destroying()) continue;
        // The gap goes before each placed child but the first, so skipped children leave no double
        // spacing.
        if (placed++ > 0) cursor += spacing;
        r->anchorMin = r->anchorMax = Vec2(0, 1);
        const Vec2 size = r->sizeDelta;
        // Top-left corner of the child, measured right and down from the group's top-left.
        const Vec2 corner = horizontal ? Vec2(cursor, paddingTop) : Vec2(paddingLeft, cursor);
        // With size (40, 20), pivot (0.5, 0.5) and corner (10, 5) the pivot lands at (30, -15): y
        // points up, so distance down is negative.
        r->anchoredPosition = {corner.x + size.x * r->pivot.x,
                               -corner.y - size.y * (1 - r->pivot.y)};
        cursor += horizontal ? size.x : size.y;
    }
    // With no child placed this is just the two paddings.
    content_length_ = cursor + (horizontal ? paddingRight : paddingBottom);
    if (!fitContent) return;
    if (UiRect* own = get_component<UiRect>())
        (horizontal ? own->sizeDelta.x : own->sizeDelta.y) = content_length_;
}

}  // namespace platform
