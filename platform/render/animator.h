#pragma once
// Runs an AnimatorController on game (scaled) time: per layer a current state, its time, and at
// most one cross-fade to a next state. Transitions are checked every frame after the clock moves,
// so a bool set by game code takes effect in the animator's next update. A state is entered (its
// `on_enter` fires) when a transition or cross-fade towards it begins; during the fade the layer's
// current state is still the one it leaves. Enabling the animator starts it over: default states,
// default parameter values.
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/render/animator_controller.h"

namespace platform {

class Animator : public Component {
    TOLVANEER_COMPONENT(Animator)
public:
    AnimatorController controller;
    float speed = 1;

    // Replaces the controller and starts it over.
    void set_controller(AnimatorController c);

    // Unknown parameters, states and layers are logged errors and change nothing.
    void set_bool(const std::string& name, bool value);
    bool get_bool(const std::string& name) const;
    // Fades `layer` into `state` over `normalized_duration` × that state's length.
    void cross_fade(const std::string& state, float normalized_duration, int layer);
    void cross_fade_in_fixed_time(const std::string& state, float seconds, int layer);

    int layer_count() const { return static_cast<int>(runs_.size()); }
    // "" for a layer that does not exist.
    std::string_view current_state(int layer) const;
    // The state a cross-fade is heading to; "" when none runs.
    std::string_view next_state(int layer) const;
    bool in_transition(int layer) const { return valid(layer) && runs_[layer].next >= 0; }
    // Time in the current state over its length.
    float normalized_time(int layer) const;
    // The `on_enter` event of a state, for listeners added in code; null when there is none.
    Event<>* state_event(std::string_view state, int layer = 0);

    void on_enable() override;
    void update() override;

private:
    struct Run {
        int state = 0;
        double time = 0;
        int next = -1;
        double next_time = 0;
        double fade = 0;
        double fade_duration = 0;
    };

    bool valid(int layer) const { return layer >= 0 && layer < layer_count(); }
    void restart();
    void settle();
    bool conditions_hold(const AnimatorTransition& t) const;
    void begin_fade(int layer, int to, double seconds);
    void error(const std::string& what) const;

    std::vector<Run> runs_;
    std::vector<char> values_;
};

}  // namespace platform
