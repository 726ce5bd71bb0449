/*
 * Draws a number on each fixed step, which either schedules a hide through invoke() or shows the
 * image.
 */
#include "ui/jerky_animation.h"

#include "platform/type_info.h"
#include "platform/ui/image.h"
#include "platform/world.h"

namespace game {

namespace {
// One step in nine, on average, schedules a blink-out.
constexpr int kBlinkDraw = 1;
constexpr int kDrawsEnd = 10;  // draws run 1 to 9
constexpr double kBlinkDelay = 1;
}  // namespace

// The operation's name has to match the string given to invoke().
TOLVANEER_DESCRIBE(JerkyAnimation, "JerkyAnimation") {
    d.field("img", &JerkyAnimation::img).operation("disableImg", &JerkyAnimation::disableImg);
}

void JerkyAnimation::start() { img = get_component<platform::Image>(); }

void JerkyAnimation::fixed_update() {
    const int draw = world().random().range(1, kDrawsEnd);
    if (!img) return;
    // Any other draw shows the image, so a hidden one returns at the next step that does not draw
    // 1.
    if (draw == kBlinkDraw)
        invoke("disableImg", kBlinkDelay);
    else
        img->set_enabled(true);
}

void JerkyAnimation::disableImg() {
    if (img) img->set_enabled(false);
}

}  // namespace game
