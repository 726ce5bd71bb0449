/*
 * Blends the two positions by the tween's factor and writes the result to the object.
 */
#include "platform/ui/tween_position.h"

#include "platform/game_object.h"
#include "platform/ui/ui_rect.h"

namespace platform {

TOLVANEER_DESCRIBE(TweenPosition, "TweenPosition") {
    d.field("from", &TweenPosition::from).field("to", &TweenPosition::to);
    describe_tween_timing(d);
}

void TweenPosition::apply(float factor) {
    const Vec3 p = glm::mix(from, to, factor);
    // With a UiRect the z is dropped and the transform left alone, as UI layout ignores it.
    if (UiRect* r = get_component<UiRect>())
        r->anchoredPosition = {p.x, p.y};
    else
        transform().set_local_position(p);
}

}  // namespace platform
