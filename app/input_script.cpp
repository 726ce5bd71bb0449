/*
 * Reads a timed input script into ScriptStep values, or returns the text of the first fault.
 * load_input_script checks the file and its size, reads and parses it, then passes the JSON to
 * parse_input_script, which runs parse_step on each element. An empty string means success at each
 * level, and on a fault each level puts its own context in front: the step index, then the file.
 * The caller's list is filled only when all steps have passed.
 */
#include "app/input_script.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace app {

namespace {

using nlohmann::json;

// Serves both directions: kind_of looks up a kind by name and step_kind_name a name by kind. A
// kind left out here is unknown to the parser and prints as "?".
constexpr std::array<std::pair<StepKind, std::string_view>, 9> kKinds{{
    {StepKind::Tap, "tap"},
    {StepKind::Hold, "hold"},
    {StepKind::HoldAxis, "hold_axis"},
    {StepKind::Key, "key"},
    {StepKind::Back, "back"},
    {StepKind::Swipe, "swipe"},
    {StepKind::CloseInterstitial, "close_interstitial"},
    {StepKind::Focus, "focus"},
    {StepKind::Quit, "quit"},
}};

constexpr std::array<std::string_view, 4> kSwipeDirections{"Left", "Right", "Up", "Down"};

// Used only in messages and typed out by hand, so it has to change together with kKinds.
const std::string kKindList = "tap, hold, hold_axis, key, back, swipe, close_interstitial, focus, quit";

std::optional<StepKind> kind_of(std::string_view name) {
    for (const auto& [kind, n] : kKinds)
        if (n == name) return kind;
    return std::nullopt;
}

// These keys accompany an action, so the search for the action skips them; whether they fit the
// kind found is checked afterwards.
bool is_modifier(std::string_view key) { return key == "value" || key == "for"; }
bool is_timing(std::string_view key) { return key == "at" || key == "frame"; }

// The JSON library's messages start with an internal tag such as "[json.exception.parse_error.101] ".
std::string without_tag(std::string message) {
    // Cuts through the first "] ", so "[tag] bad value" becomes "bad value". A message without
    // that pattern is returned whole.
    if (!message.empty() && message.front() == '[')
        if (const auto end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
    return message;
}

// The type test has to come first, since get<double> throws on a value that is not a number.
bool is_positive_seconds(const json& v) { return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() > 0; }

// Finds the action key first, because the later checks and their messages depend on it, then reads
// the timing, the modifiers and last the action's own argument. On a fault the step may be half
// filled; the caller drops it.
std::string parse_step(const json& j, const InputNames& names, ScriptStep& step) {
    if (!j.is_object()) return "expected an object such as {\"at\": 1, \"tap\": \"Canvas/Button\"}";

    std::optional<std::string> action;
    std::string unknown;
    for (const auto& [key, value] : j.items()) {
        if (is_timing(key) || is_modifier(key)) continue;
        if (kind_of(key)) {
            if (action) return fmt::format("more than one action: {} and {}", *action, key);
            action = key;
        } else if (unknown.empty()) {
            // Only the first unknown key is kept, and it is judged after the loop because the
            // message depends on the action. {"at": 1, "jump": true} has an unknown step kind,
            // while {"at": 1, "tap": "A", "jump": true} has an unknown field in a tap step.
            unknown = key;
        }
    }
    if (!action) {
        if (!unknown.empty()) return fmt::format("unknown step kind \"{}\" (expected one of {})", unknown, kKindList);
        return fmt::format("no action (expected one of {})", kKindList);
    }
    if (!unknown.empty()) return fmt::format("unknown field \"{}\" in a {} step", unknown, *action);
    // The result needs no check, because action is set only to a key that kind_of knew.
    step.kind = *kind_of(*action);

    const bool has_at = j.contains("at"), has_frame = j.contains("frame");
    // Equality catches both faults at once: both keys present, or neither.
    if (has_at == has_frame) return "needs exactly one of \"at\" (real seconds) and \"frame\"";
    if (has_at) {
        const json& at = j["at"];
        if (!at.is_number() || !std::isfinite(at.get<double>()) || at.get<double>() < 0)
            return "\"at\" must be a number of seconds, 0 or more";
        step.at = at.get<double>();
    } else {
        const json& frame = j["frame"];
        // 2.0 is refused, since the JSON library stores it as floating point. An unsigned value
        // too large for int64_t turns negative in the conversion and fails the lower bound.
        if (!frame.is_number_integer() || frame.get<int64_t>() < 1) return "\"frame\" must be a whole number, 1 or more";
        step.frame = frame.get<int64_t>();
    }

    const json& arg = j[*action];
    const bool takes_value = step.kind == StepKind::HoldAxis;
    const bool takes_for = step.kind == StepKind::Hold || step.kind == StepKind::HoldAxis || step.kind == StepKind::Key;
    // A modifier on the wrong kind is a fault rather than being ignored, so {"at": 1, "tap": "A",
    // "for": 2} is refused.
    if (j.contains("value") && !takes_value) return fmt::format("\"value\" does not belong in a {} step", *action);
    if (j.contains("for") && !takes_for) return fmt::format("\"for\" does not belong in a {} step", *action);
    if (j.contains("for")) {
        if (!is_positive_seconds(j["for"])) return "\"for\" must be a positive number of seconds";
        step.hold_seconds = j["for"].get<double>();
    }

    switch (step.kind) {
        case StepKind::Tap:
        case StepKind::Hold:
            if (!arg.is_string() || arg.get<std::string>().empty()) return fmt::format("\"{}\" must be an object path", *action);
            step.target = arg.get<std::string>();
            break;
        case StepKind::HoldAxis: {
            if (!arg.is_string() || arg.get<std::string>().empty()) return "\"hold_axis\" must be an axis name";
            step.target = arg.get<std::string>();
            if (!j.contains("value")) return "a hold_axis step needs a \"value\" from -1 to 1";
            const json& v = j["value"];
            // Written as a negated range so that NaN, for which both comparisons are false, is
            // refused too.
            if (!v.is_number() || !(v.get<double>() >= -1 && v.get<double>() <= 1))
                return "\"value\" must be a number from -1 to 1";
            step.value = v.get<float>();
            break;
        }
        case StepKind::Key:
            if (!arg.is_string()) return "\"key\" must be a key name";
            step.target = arg.get<std::string>();
            if (!names.is_key(step.target)) return fmt::format("unknown key \"{}\"", step.target);
            break;
        case StepKind::Swipe: {
            if (!arg.is_string()) return "\"swipe\" must be a direction name";
            step.target = arg.get<std::string>();
            bool known = false;
            for (std::string_view d : kSwipeDirections) known = known || d == step.target;
            if (!known) return fmt::format("unknown swipe direction \"{}\" (expected Left, Right, Up or Down)", step.target);
            break;
        }
        case StepKind::Focus:
            if (!arg.is_boolean()) return "\"focus\" must be true or false";
            step.focused = arg.get<bool>();
            break;
        case StepKind::Back:
        case StepKind::CloseInterstitial:
        case StepKind::Quit:
            // Compares the JSON value itself, so 1 and "true" are refused as well as false.
            if (arg != true) return fmt::format("\"{}\" must be true", *action);
            break;
    }
    return {};
}

}  // namespace

std::string_view step_kind_name(StepKind kind) {
    for (const auto& [k, name] : kKinds)
        if (k == kind) return name;
    return "?";
}

std::string parse_input_script(const json& j, const InputNames& names, std::vector<ScriptStep>& out) {
    // Cleared before any check and filled only at the end, so after a fault the caller holds an
    // empty list, not old steps or the first few of a bad script.
    out.clear();
    if (!j.is_array()) return "expected a list of steps";
    std::vector<ScriptStep> steps;
    for (std::size_t i = 0; i < j.size(); ++i) {
        ScriptStep step;
        step.index = i;
        if (std::string error = parse_step(j[i], names, step); !error.empty())
            return fmt::format("step {}: {}", i, error);
        steps.push_back(std::move(step));
    }
    out = std::move(steps);
    return {};
}

std::string load_input_script(const std::filesystem::path& file, const InputNames& names,
                              std::vector<ScriptStep>& out) {
    const std::string subject = fmt::format("[{}] ", file.string());
    // The shift turns bytes into MiB: 16u << 20 bytes prints as 16.
    const std::string too_large =
        fmt::format("the script file is larger than {} MiB", kMaxScriptBytes >> 20);
    std::error_code ec;
    // The error_code form does not throw; a missing path, a folder or a failed query all end in
    // this message.
    if (!std::filesystem::is_regular_file(file, ec)) return subject + "no such script file";
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return subject + "cannot read the script file";
    if (size > kMaxScriptBytes) return subject + too_large;
    // Read with the cap in hand too: the file may grow after its size was taken.
    std::ifstream in(file, std::ios::binary);
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    char chunk[1 << 16];
    // The last chunk is usually short, which sets the stream's fail state although bytes arrived,
    // so the loop tests gcount and not the stream. It stops once the text passes the cap, by at
    // most one chunk, which is enough for the size check below to notice.
    while (text.size() <= kMaxScriptBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return subject + "cannot read the script file";
    if (text.size() > kMaxScriptBytes) return subject + too_large;
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        return subject + without_tag(e.what());
    }
    if (std::string error = parse_input_script(j, names, out); !error.empty()) return subject + error;
    return {};
}

}  // namespace app
