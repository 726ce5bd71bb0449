/*
 * Turns each input event into a JSON step stamped with the run's time and appends it to one list.
 * Presses also go into a second list of open presses, so that the matching release can go back and
 * write the duration into the step already stored. script() returns a sorted copy and write()
 * saves it, so neither ends a press that is still open.
 */
#include "app/input_recorder.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

namespace app {

using nlohmann::ordered_json;

namespace {

// A hold released within the frame it began still lasted: "for" must be positive.
constexpr double kShortestHold = 1e-3;

}  // namespace

std::size_t InputRecorder::add(ordered_json step) {
    ordered_json timed;
    // Set first because ordered_json keeps insertion order, so "at" leads each written step.
    timed["at"] = now_();
    for (auto& [k, v] : step.items()) timed[k] = std::move(v);
    steps_.push_back(std::move(timed));
    return steps_.size() - 1;
}

void InputRecorder::press(std::string kind, std::string target) {
    release(kind, target);  // a second press of the same thing ends the first
    const std::size_t step = add({{kind, target}});
    // Keeps an index, not a pointer, because steps_ may reallocate as it grows. Steps are never
    // removed or reordered in place, so the index stays valid.
    pressed_.push_back({std::move(kind), std::move(target), now_(), step});
}

void InputRecorder::release(std::string_view kind, std::string_view target) {
    const auto it = std::find_if(pressed_.begin(), pressed_.end(),
                                 [&](const Press& p) { return p.kind == kind && p.target == target; });
    if (it == pressed_.end()) return;
    const double lasted = now_() - it->at;
    // A key down and up before a frame ran is the one-frame press a key step makes without "for".
    if (it->kind == "hold" || lasted > 0) steps_[it->step]["for"] = std::max(lasted, kShortestHold);
    pressed_.erase(it);
}

void InputRecorder::tapped(std::string_view path) { add({{"tap", path}}); }

void InputRecorder::held(std::string_view path, bool down) {
    if (down)
        press("hold", std::string(path));
    else
        release("hold", path);
}

void InputRecorder::key(platform::Key key, bool down) {
    const std::string name(platform::key_name(key));
    if (down)
        press("key", name);
    else
        release("key", name);
}

void InputRecorder::axis(std::string_view name, float value) { add({{"hold_axis", name}, {"value", value}}); }

void InputRecorder::swiped(std::string_view direction) { add({{"swipe", direction}}); }

void InputRecorder::interstitial_closed() { add({{"close_interstitial", true}}); }

void InputRecorder::focus(bool focused) { add({{"focus", focused}}); }

void InputRecorder::quit() { add({{"quit", true}}); }

ordered_json InputRecorder::script() const {
    std::vector<ordered_json> steps = steps_;
    // The sort must be stable: steps with the same time keep the order in which they arrived.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const ordered_json& a, const ordered_json& b) { return a["at"].get<double>() < b["at"].get<double>(); });
    return ordered_json(std::move(steps));
}

std::string InputRecorder::write(const std::filesystem::path& file) const {
    std::string text = "[\n";
    const ordered_json steps = script();
    for (std::size_t i = 0; i < steps.size(); ++i)
        text += "  " + steps[i].dump() + (i + 1 < steps.size() ? ",\n" : "\n");
    text += "]\n";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write that fails only then still shows in the check below.
    out.close();
    if (!out) return fmt::format("[{}] --record: cannot write the file", file.string());
    return {};
}

}  // namespace app
