#pragma once
// Timed input for a run: a JSON list of steps, each at a real time ("at", seconds) or at a frame
// ("frame", counted from 1, the frame in which the start scene loads), doing one thing:
//   {"at": 1.5, "tap": "Canvas/StartPanel/StartButton"}          click a button by object path
//   {"at": 2, "hold_axis": "Vertical", "value": 1, "for": 3}      hold an axis (to the end without "for")
//   {"at": 2, "key": "K", "for": 0.5}                             hold a key (one frame without "for")
//   {"at": 2, "hold": "Canvas/Controls/Climb", "for": 3}          hold an on-screen control (to the end without "for")
//   {"at": 3, "back": true}                                       the device back key
//   {"at": 4, "swipe": "Left"}                                    a swipe with a direction name
//   {"at": 5, "close_interstitial": true}                         the player closes the interstitial
//   {"at": 6, "focus": false}                                     the window loses focus (true: gets it back)
//   {"at": 9, "quit": true}                                       end the run as the game's quit does
// The whole file is checked before the run starts; the first fault is reported with the step's
// index in the list (counted from 0).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

// Scripts are outside input, capped like the game's own asset files.
inline constexpr std::size_t kMaxScriptBytes = 16u << 20;

enum class StepKind { Tap, Hold, HoldAxis, Key, Back, Swipe, CloseInterstitial, Focus, Quit };

// "tap", "hold", "hold_axis", "key", "back", "swipe", "close_interstitial", "focus", "quit": the step's JSON name.
std::string_view step_kind_name(StepKind kind);

struct ScriptStep {
    std::size_t index = 0;  // position in the file
    std::optional<double> at;
    std::optional<int64_t> frame;
    StepKind kind = StepKind::Tap;
    std::string target;  // object path, axis, key or swipe direction
    float value = 0;     // hold_axis
    bool focused = false;  // focus
    std::optional<double> hold_seconds;  // "for" of a hold, hold_axis or key step
};

// What the input of this build knows by name, so a script is checked before anything runs. Axes
// need no list: the engine's axes are open, named by the game's components.
struct InputNames {
    std::function<bool(std::string_view)> is_key;
};

// Empty on success, else the first fault: "step 2: unknown step kind \"jump\"".
std::string parse_input_script(const nlohmann::json& json, const InputNames& names, std::vector<ScriptStep>& out);

// Reads and checks a script file. Empty on success, else the message naming the file.
std::string load_input_script(const std::filesystem::path& file, const InputNames& names,
                              std::vector<ScriptStep>& out);

}  // namespace app
