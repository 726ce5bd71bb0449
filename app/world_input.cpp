#include "app/world_input.h"

namespace app {

namespace {

// SEAM(input): the engine's input model is not in the build yet. These names stand in for its key
// table until it lands; the calls below then go to it.

bool known_key(std::string_view key) {
    if (key.size() == 1) return (key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9');
    for (std::string_view k : {"Escape", "Space", "Return", "Tab", "Backspace", "LeftArrow", "RightArrow", "UpArrow",
                               "DownArrow", "LeftShift", "RightShift", "F1", "F11"})
        if (k == key) return true;
    return false;
}

const std::string kNoInput = "the engine's input model is not in this build";

}  // namespace

InputNames engine_input_names() {
    InputNames names;
    names.is_key = known_key;
    return names;
}

std::string WorldInput::tap(std::string_view object_path) {
    if (!world_.find(object_path)) return "no active object at that path";
    return "the engine's UI model is not in this build";
}

std::string WorldInput::set_axis(std::string_view, float) { return kNoInput; }
std::string WorldInput::set_key(std::string_view, bool) { return kNoInput; }
std::string WorldInput::back() { return kNoInput; }
std::string WorldInput::swipe(std::string_view) { return kNoInput; }
std::string WorldInput::close_interstitial() { return "the ad service is not in this build"; }

}  // namespace app
