/*
 * Builds an AnimatorController from JSON, turning the state and parameter names in it into indices
 * so that playback needs no lookups for transitions. Order matters: parameters are read before
 * layers, and a layer's states before its default state and transitions, because each name is
 * resolved against what has been read already. The first problem throws a FieldError whose message
 * carries the path to it, such as layer, state or transition number, so a caller never receives a
 * half-read controller.
 */
#include "platform/render/animator_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Rejects keys outside the list, so a misspelt optional key such as "exittime" is an error instead
// of silently leaving the default in force.
void only_keys(const nlohmann::json& o, std::initializer_list<const char*> keys,
               const std::string& where) {
    for (const auto& item : o.items()) {
        const std::string& key = item.key();
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
            throw FieldError{where + "unknown key \"" + key + "\""};
    }
}

std::string name_of(const nlohmann::json& o, const char* key, const std::string& where) {
    // Absent, not a string and empty all fail alike, so callers with an optional name test for the
    // key first.
    if (!o.contains(key) || !o[key].is_string() || o[key].get_ref<const std::string&>().empty())
        throw FieldError{where + "expected \"" + std::string(key) + "\" to be a name"};
    return o[key].get<std::string>();
}

float seconds(const nlohmann::json& o, const char* key, float fallback, const std::string& where) {
    // The fallback skips the range check below. That is how -1 can stand for "no exit time" while
    // a negative number written in the JSON is refused.
    if (!o.contains(key)) return fallback;
    if (!o[key].is_number() || o[key].get<double>() < 0)
        throw FieldError{where + "expected \"" + std::string(key) +
                         "\" to be a number of at least 0"};
    return o[key].get<float>();
}

int state_named(const AnimatorLayer& layer, const std::string& name, const std::string& where) {
    const int i = layer.state_index(name);
    if (i < 0) throw FieldError{where + "no state \"" + name + "\" in the layer"};
    return i;
}

AnimatorTransition read_transition(const nlohmann::json& t, const AnimatorLayer& layer,
                                   const AnimatorController& c, const std::string& where) {
    if (!t.is_object()) throw FieldError{where + "expected an object"};
    only_keys(t, {"from", "to", "conditions", "exitTime", "duration"}, where);
    AnimatorTransition out;
    // Without "from" the field keeps its default. A name that is present must match a state of
    // this same layer.
    if (t.contains("from")) out.from = state_named(layer, name_of(t, "from", where), where);
    out.to = state_named(layer, name_of(t, "to", where), where);
    if (t.contains("conditions")) {
        if (!t["conditions"].is_object())
            throw FieldError{where + "expected \"conditions\" as {\"Parameter\": true}"};
        for (const auto& [param, value] : t["conditions"].items()) {
            const int p = c.parameter_index(param);
            if (p < 0) throw FieldError{where + "no parameter \"" + param + "\""};
            if (!value.is_boolean())
                throw FieldError{where + "expected true or false for \"" + param + "\""};
            // The pair is the parameter's index and the value it must have; the animator requires
            // all pairs to match.
            out.conditions.emplace_back(p, value.get<bool>());
        }
    }
    // Read by the same helper as durations, but the animator compares it with normalized time: 0.5
    // means half the state's length, not half a second.
    out.exit_time = seconds(t, "exitTime", -1, where);
    out.duration = seconds(t, "duration", 0, where);
    // Such a transition would pass in every frame. An exit time of 0 is accepted, and with no
    // conditions it leaves the state at the first check.
    if (out.conditions.empty() && out.exit_time < 0)
        throw FieldError{where + "a transition needs \"conditions\" or an \"exitTime\""};
    return out;
}

AnimatorLayer read_layer(const nlohmann::json& l, std::size_t index, const AnimatorController& c,
                         FieldReader& r) {
    std::string where = "layer " + std::to_string(index) + ": ";
    if (!l.is_object()) throw FieldError{where + "expected an object"};
    only_keys(l, {"name", "defaultState", "states", "transitions"}, where);
    AnimatorLayer layer;
    layer.name = l.contains("name") ? name_of(l, "name", where) : "Layer " + std::to_string(index);
    where = "layer " + std::to_string(index) + " \"" + layer.name + "\": ";
    // At least one state is required because the animator indexes the layer's states by its
    // current state without checking for an empty list.
    if (!l.contains("states") || !l["states"].is_array() || l["states"].empty())
        throw FieldError{where + "expected \"states\" as a list of at least one state"};
    for (std::size_t i = 0; i < l["states"].size(); ++i) {
        const auto& s = l["states"][i];
        const std::string at = where + "state " + std::to_string(i) + ": ";
        if (!s.is_object()) throw FieldError{at + "expected an object"};
        only_keys(s, {"name", "length", "onEnter"}, at);
        AnimatorState state;
        state.name = name_of(s, "name", at);
        // Tested before the state is added, so it is compared with earlier ones only. Names must
        // be unique because lookup stops at the first match and a second state could never be
        // reached.
        if (layer.state_index(state.name) >= 0)
            throw FieldError{at + "a second state named \"" + state.name + "\""};
        // A missing length is 1 second. 0 is allowed: the animator then treats the state as
        // finished from the start.
        state.length = seconds(s, "length", 1, at);
        if (s.contains("onEnter")) {
            try {
                FieldTraits<Event<>>::read(state.on_enter, s["onEnter"], r);
            } catch (FieldError& e) {
                // The caught exception is changed in place and rethrown, so the event reader's own
                // message survives behind the state's position.
                e.message = at + "\"onEnter\": " + e.message;
                throw;
            }
        }
        layer.states.push_back(std::move(state));
    }
    // Must follow the loop above, so that the default may name any state in the list, not just an
    // earlier one.
    if (l.contains("defaultState"))
        layer.default_state = state_named(layer, name_of(l, "defaultState", where), where);
    if (l.contains("transitions")) {
        if (!l["transitions"].is_array())
            throw FieldError{where + "expected \"transitions\" as a list"};
        // File order is kept, since the animator takes the first transition that passes.
        for (std::size_t i = 0; i < l["transitions"].size(); ++i)
            layer.transitions.push_back(read_transition(
                l["transitions"][i], layer, c, where + "transition " + std::to_string(i) + ": "));
    }
    return layer;
}

}  // namespace

// The index stays right only while the list keeps its order: transitions and running layers store
// it instead of the name.
int AnimatorLayer::state_index(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameter_index(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].first == name) return static_cast<int>(i);
    return -1;
}

AnimatorController read_animator_controller(const nlohmann::json& j, FieldReader& r) {
    if (!j.is_object()) throw FieldError{"expected {\"parameters\": {...}, \"layers\": [...]}"};
    only_keys(j, {"parameters", "layers"}, "");
    AnimatorController c;
    if (j.contains("parameters")) {
        if (!j["parameters"].is_object())
            throw FieldError{"expected \"parameters\" as {\"Name\": false}"};
        // The JSON object iterates in sorted key order, so indices follow the names and not the
        // file: "Run" written before "Attack" still gives Attack 0 and Run 1. Its keys are unique,
        // so no duplicate check is needed here.
        for (const auto& [name, value] : j["parameters"].items()) {
            if (name.empty() || !value.is_boolean())
                throw FieldError{"parameter \"" + name +
                                 "\": expected a name with a default of true or false"};
            c.parameters.emplace_back(name, value.get<bool>());
        }
    }
    if (j.contains("layers")) {
        if (!j["layers"].is_array()) throw FieldError{"expected \"layers\" as a list"};
        // The controller is passed while still being filled: its parameters are complete by now,
        // and they are all that a layer's transitions look up in it.
        for (std::size_t i = 0; i < j["layers"].size(); ++i)
            c.layers.push_back(read_layer(j["layers"][i], i, c, r));
    }
    return c;
}

}  // namespace platform
