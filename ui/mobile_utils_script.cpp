/*
 * Runs one endless routine that counts the frames passed during a wait and divides them by the
 * real time it took.
 */
#include "ui/mobile_utils_script.h"

#include "platform/type_info.h"
#include "platform/ui/text.h"
#include "platform/util/number_text.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(MobileUtilsScript, "MobileUtilsScript") {
    d.field("frequency", &MobileUtilsScript::frequency).field("fps", &MobileUtilsScript::fps);
}

void MobileUtilsScript::start() { start_routine(FPS()); }

platform::Routine MobileUtilsScript::FPS() {
    for (;;) {
        const uint64_t frames = world().time().frame_count;
        const double since = world().time().realtime;
        co_await platform::wait_seconds(frequency);
        // The wait is scaled but this is real time: at half speed a wait of 1 lasts two seconds,
        // and 60 frames give 30.
        const double seconds = world().time().realtime - since;
        const double rate =
            seconds > 0 ? static_cast<double>(world().time().frame_count - frames) / seconds : 0;
        fps = "FPS: " + platform::to_text(platform::round_to_int(static_cast<float>(rate)));
        // Looked up each round; without a widget, `fps` is still renewed.
        if (auto* text = get_component<platform::Text>()) text->text = fps;
    }
}

}  // namespace game
