/*
 * Carries out script input on the world by handing each call to the engine system that owns it:
 * taps and holds to the UI, axes, keys and swipes to the input, the interstitial to the ad
 * service. Names are resolved at the moment of the call, and a failure comes back as text that the
 * script player records against the step.
 */
#include "app/world_input.h"

#include "platform/engine_services.h"
#include "platform/input/input.h"
#include "platform/input/key.h"
#include "platform/ui/gui_system.h"
#include "platform/ui/ui_system.h"

namespace app {

// The key check uses the same lookup as set_key, so a key name accepted when the script is loaded
// also resolves when it is played.
InputNames engine_input_names() {
    InputNames names;
    names.is_key = [](std::string_view key) { return platform::key_from_name(key).has_value(); };
    return names;
}

std::string WorldInput::tap(std::string_view object_path) {
    return world_.system<platform::UiSystem>().tap_object(object_path);
}

std::string WorldInput::hold(std::string_view object_path, bool down) {
    platform::UiSystem& ui = world_.system<platform::UiSystem>();
    return down ? ui.hold_object(object_path) : ui.release_object(object_path);
}

std::string WorldInput::set_axis(std::string_view axis, float value) {
    world_.system<platform::Input>().set_axis(axis, value);
    return {};
}

std::string WorldInput::set_key(std::string_view name, bool down) {
    const std::optional<platform::Key> key = platform::key_from_name(name);
    if (!key) return "no such key";
    platform::Input& input = world_.system<platform::Input>();
    if (down)
        input.press_key(*key);
    else
        input.release_key(*key);
    return {};
}

std::string WorldInput::swipe(std::string_view direction) {
    // A drag across a quarter of the screen from its centre; pointer space has y up.
    const platform::GuiSystem& gui = world_.system<platform::GuiSystem>();
    // On an 800 by 600 screen the drag starts at (400, 300) and "Up" ends at (400, 450). The reach
    // comes from the height for sideways swipes too, so all four directions have the same length.
    const platform::Vec2 centre(gui.screen_width() / 2.0f, gui.screen_height() / 2.0f);
    const float reach = gui.screen_height() / 4.0f;
    platform::Vec2 to = centre;
    if (direction == "Left") to.x -= reach;
    else if (direction == "Right") to.x += reach;
    else if (direction == "Up") to.y += reach;
    else if (direction == "Down") to.y -= reach;
    else return "no such swipe direction";
    world_.system<platform::Input>().drag(centre, to);
    return {};
}

std::string WorldInput::close_interstitial() {
    platform::LocalAdService* ads = world_.system<platform::Services>().local_ads();
    // Checked first, so that a different ad service is reported as such and not as a missing
    // interstitial.
    if (!ads) return "the ad service in use is not the house-ad service";
    if (!platform::player_closes_interstitial(world_)) return "no interstitial is showing";
    return {};
}

}  // namespace app
