#pragma once
// The authored state machine an Animator runs: bool parameters with their defaults, and layers of
// named states joined by transitions. In a scene:
//   "controller": {
//     "parameters": {"Dead": false},
//     "layers": [{"name": "Base", "defaultState": "Walk",
//                 "states": [{"name": "Walk", "length": 1}, {"name": "Fall", "length": 0.8,
//                             "onEnter": [{"target": "#me", "component": "X", "call": "Y"}]}],
//                 "transitions": [{"to": "Fall", "conditions": {"Dead": true}, "duration": 0.2},
//                                 {"from": "Fall", "to": "Walk", "exitTime": 1}]}]}
// A transition without "from" leaves any state. It fires when every condition holds and, with an
// exit time, once the state has played that fraction of its length; it needs at least one of the
// two. "duration" is the cross-fade in seconds (default 0). The default state is the first unless
// named. Everything is checked when the scene loads.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/event.h"

namespace platform {

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of its animation
    Event<> on_enter;  // animation events bound in the scene
};

struct AnimatorTransition {
    int from = -1;  // a state of the layer; -1: any state
    int to = 0;
    std::vector<std::pair<int, bool>> conditions;  // parameter index, value it must have
    float exit_time = -1;                          // fraction of the state's length; -1: none
    float duration = 0;                            // seconds
};

struct AnimatorLayer {
    std::string name;
    int default_state = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    int state_index(std::string_view state) const;
};

struct AnimatorController {
    std::vector<std::pair<std::string, bool>> parameters;  // name, default
    std::vector<AnimatorLayer> layers;

    int parameter_index(std::string_view name) const;
};

// Reads the form above; throws FieldError naming the layer, state or transition at fault.
AnimatorController read_animator_controller(const nlohmann::json& j, FieldReader& r);

template <>
struct FieldTraits<AnimatorController> {
    static std::string kind() { return "animator controller"; }
    static void read(AnimatorController& v, const nlohmann::json& j, FieldReader& r) {
        v = read_animator_controller(j, r);
    }
    static void remap(AnimatorController& v, const RefRemap& m) {
        for (auto& layer : v.layers)
            for (auto& state : layer.states) FieldTraits<Event<>>::remap(state.on_enter, m);
    }
    static std::string text(const AnimatorController& v) {
        std::string s;
        for (const auto& layer : v.layers) {
            s += (s.empty() ? "" : "; ") + layer.name + ":";
            for (const auto& state : layer.states) s += " " + state.name;
        }
        return s.empty() ? "none" : s;
    }
};

}  // namespace platform
