/*
 * Polls the input on each update and, on a key press, has the device save a picture under the
 * number that start() loaded.
 */
#include "ui/capture_screen.h"

#include "core/saved_state.h"
#include "platform/engine_services.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/type_info.h"
#include "platform/util/number_text.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(CaptureScreen, "CaptureScreen") { d.field("num", &CaptureScreen::num); }

// With nothing stored yet, numbering begins at 1.
void CaptureScreen::start() { num = world().prefs().get_int(keys::kScreenshot, 1); }

void CaptureScreen::update() {
    const auto* input = world().find_system<platform::Input>();
    if (!input || !input->get_key_down(kKey)) return;
    world().system<platform::Services>().device().save_screenshot(
        "Screenshot" + platform::to_text(num) + ".png", 1);
    ++num;
    // Stored at once, not at exit: after Screenshot1.png the preferences hold 2.
    world().prefs().set_int(keys::kScreenshot, num);
}

}  // namespace game
