/*
 * Alternates a timed wait with a fade, using `change` as the signal: the routine raises it, and
 * update() clears it once the upper picture is transparent and starts the next wait. The wait
 * begins after the fade, so a cycle lasts three seconds plus the fade.
 */
#include "menu/back_ground_change.h"

#include "platform/type_info.h"
#include "platform/ui/image.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(BackGroundChange, "BackGroundChange") {
    d.field("sprites", &BackGroundChange::sprites)
        .field("bG1", &BackGroundChange::bG1)
        .field("bG2", &BackGroundChange::bG2)
        .field("speed", &BackGroundChange::speed)
        .field("change", &BackGroundChange::change)
        .routine("waitForBackGroundToChange", &BackGroundChange::waitForBackGroundToChange);
}

namespace {
constexpr platform::Color kOpaqueWhite{1, 1, 1, 1};
}  // namespace

void BackGroundChange::start() { start_routine(&BackGroundChange::waitForBackGroundToChange); }

platform::Routine BackGroundChange::waitForBackGroundToChange() {
    co_await platform::wait_seconds(3);
    change = true;
}

void BackGroundChange::update() {
    if (!change || !bG1 || !bG2) return;
    // The last step may take alpha below zero, which also ends the fade.
    if (bG1->color.a > 0) {
        bG2->color = kOpaqueWhite;
        bG1->color = {1, 1, 1, bG1->color.a - speed * static_cast<float>(world().time().delta)};
        return;
    }
    change = false;
    // The upper layer must copy the picture already visible below before the lower one draws anew,
    // or the view would jump. The draw may repeat the current picture; with no sprites the lower
    // keeps its own.
    bG1->sprite = bG2->sprite;
    bG1->color = kOpaqueWhite;
    if (!sprites.empty())
        bG2->sprite = sprites[static_cast<std::size_t>(
            world().random().range(0, static_cast<int>(sprites.size())))];
    start_routine(&BackGroundChange::waitForBackGroundToChange);
}

}  // namespace game
