/*
 * Turns a position from 0 to 1 into the content's anchored x. The content is measured as if
 * unscrolled, the amount it is wider than the view gives the range, and position times range is
 * how far it shifts left. Drags go through the position setter, so they share its clamping and its
 * event.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/unit_interval.h"

namespace platform {

TOLVANEER_DESCRIBE(ScrollRect, "ScrollRect") {
    d.field("content", &ScrollRect::content)
        .field("clipping", &ScrollRect::clipping)
        .field("horizontalNormalizedPosition", ScrollRect::position_field())
        .field("onValueChanged", &ScrollRect::onValueChanged);
}

namespace {

Rect parent_rect(const GameObject& o) {
    const Transform* p = o.transform().parent();
    return p ? layout_rect(p->game_object()) : Rect{0, 0, 960, 640};
}

// The content's rect with its anchored x at 0; its layout first, so a grown strip counts.
Rect content_at_rest(UiRect& content) {
    if (auto* group = content.get_component<LayoutGroup>()) group->refresh();
    const float x = content.anchoredPosition.x;
    // The x is zeroed for the measurement and put back afterwards, as the current scroll offset
    // would otherwise feed into the next placement.
    content.anchoredPosition.x = 0;
    const Rect r = content.compute(parent_rect(content.game_object()));
    content.anchoredPosition.x = x;
    return r;
}

}  // namespace

float ScrollRect::horizontal_normalized_position() const { return clamp01(position_); }

void ScrollRect::set_horizontal_normalized_position(float position) {
    const float p = clamp01(position);
    // Compared after clamping, so pushing further past an end raises no event.
    if (p == horizontal_normalized_position()) return;
    position_ = p;
    // Placed before the event, so handlers find the content already moved.
    place_content();
    onValueChanged.invoke(p);
}

// Dragging right lowers the position: 50 units over a range of 200 take off 0.25. Content that
// fits the view has range 0 and stays put, which also avoids dividing by zero.
void ScrollRect::drag_by(float canvas_units) {
    const float r = range();
    if (r > 0)
        set_horizontal_normalized_position(horizontal_normalized_position() - canvas_units / r);
}

float ScrollRect::range() const {
    UiRect* c = content.get();
    if (!c) return 0;
    return std::max(0.0f, content_at_rest(*c).width - layout_rect(game_object()).width);
}

void ScrollRect::place_content() {
    UiRect* c = content.get();
    if (!c) return;
    const Rect view = layout_rect(game_object());
    const Rect rest = content_at_rest(*c);
    const float r = std::max(0.0f, rest.width - view.width);
    // With a view at x 100, 300 wide, and content resting at 100, 500 wide, the range is 200;
    // position 1 gives -200, so the content's right edge meets the view's at 400.
    c->anchoredPosition.x = view.x - horizontal_normalized_position() * r - rest.x;
}

}  // namespace platform
