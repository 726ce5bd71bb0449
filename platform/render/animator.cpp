/*
 * Advances each layer of an animator controller by the frame's scaled time and moves it between
 * states, through its transitions or a direct fade request. Both routes end in begin_fade, which
 * changes the layer's run and then fires the entered state's event. Runs and parameter values are
 * held by index, parallel to the controller's layers and parameters, so the methods that change
 * them call settle() first. The const getters cannot do that and check their index instead.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <utility>

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(Animator, "Animator") {
    d.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .operation("SetBool", &Animator::set_bool)
        .operation("CrossFade", &Animator::cross_fade);
}

void Animator::set_controller(AnimatorController c) {
    controller = std::move(c);
    restart();
}

void Animator::on_enable() { restart(); }

// Puts every layer at time 0 with no fade, dropping one in progress. Default states are taken up
// directly rather than through begin_fade, so their on_enter does not fire here.
void Animator::restart() {
    runs_.assign(controller.layers.size(), Run{});
    for (std::size_t i = 0; i < runs_.size(); ++i)
        runs_[i].state = controller.layers[i].default_state;
    values_.resize(controller.parameters.size());
    for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = controller.parameters[i].second;
}

void Animator::error(const std::string& what) const {
    world().log().error("animator: [" + game_object().name() + "] " + what);
}

void Animator::settle() {
    // An animator that was never enabled, or whose controller was replaced field by field, has
    // no running state for it yet.
    if (runs_.size() != controller.layers.size() || values_.size() != controller.parameters.size())
        restart();
}

void Animator::set_bool(const std::string& name, bool value) {
    settle();
    const int p = controller.parameter_index(name);
    if (p < 0 || static_cast<std::size_t>(p) >= values_.size())
        return error("no parameter \"" + name + "\"");
    values_[static_cast<std::size_t>(p)] = value;
}

bool Animator::get_bool(const std::string& name) const {
    const int p = controller.parameter_index(name);
    if (p < 0) {
        error("no parameter \"" + name + "\"");
        return false;
    }
    const auto i = static_cast<std::size_t>(p);
    // Being const, this cannot settle: until the values are set up, the answer is the parameter's
    // default from the controller.
    return i < values_.size() ? values_[i] != 0 : controller.parameters[i].second;
}

void Animator::cross_fade(const std::string& state, float normalized_duration, int layer) {
    settle();
    if (!valid(layer)) return error("no layer " + std::to_string(layer));
    const AnimatorLayer& l = controller.layers[static_cast<std::size_t>(layer)];
    const int to = l.state_index(state);
    if (to < 0) return error("layer " + std::to_string(layer) + " has no state \"" + state + "\"");
    // The length is that of the state being entered: 0.25 into a 2 s state fades for 0.5 s. A
    // negative fraction counts as 0 and switches at once.
    begin_fade(layer, to,
               std::max(0.0f, normalized_duration) * l.states[static_cast<std::size_t>(to)].length);
}

void Animator::cross_fade_in_fixed_time(const std::string& state, float seconds, int layer) {
    settle();
    if (!valid(layer)) return error("no layer " + std::to_string(layer));
    const int to = controller.layers[static_cast<std::size_t>(layer)].state_index(state);
    if (to < 0) return error("layer " + std::to_string(layer) + " has no state \"" + state + "\"");
    begin_fade(layer, to, std::max(0.0f, seconds));
}

std::string_view Animator::current_state(int layer) const {
    if (!valid(layer)) return {};
    return controller.layers[static_cast<std::size_t>(layer)]
        .states[static_cast<std::size_t>(runs_[layer].state)]
        .name;
}

std::string_view Animator::next_state(int layer) const {
    if (!in_transition(layer)) return {};
    return controller.layers[static_cast<std::size_t>(layer)]
        .states[static_cast<std::size_t>(runs_[layer].next)]
        .name;
}

float Animator::normalized_time(int layer) const {
    if (!valid(layer)) return 0;
    const Run& r = runs_[static_cast<std::size_t>(layer)];
    const float length = controller.layers[static_cast<std::size_t>(layer)]
                             .states[static_cast<std::size_t>(r.state)]
                             .length;
    // Not wrapped: 3 s into a 2 s state gives 1.5. A state of length 0 counts as finished, which
    // also avoids dividing by zero.
    return length > 0 ? static_cast<float>(r.time / length) : 1.0f;
}

Event<>* Animator::state_event(std::string_view state, int layer) {
    // Checked against the controller, not the runs, so listeners can be added before the animator
    // is first enabled. The returned pointer leads into the controller and must not be kept across
    // a replacement of it.
    if (layer < 0 || layer >= static_cast<int>(controller.layers.size())) return nullptr;
    AnimatorLayer& l = controller.layers[static_cast<std::size_t>(layer)];
    const int i = l.state_index(state);
    return i < 0 ? nullptr : &l.states[static_cast<std::size_t>(i)].on_enter;
}

bool Animator::conditions_hold(const AnimatorTransition& t) const {
    // True for an empty list, so a transition with just an exit time depends on time alone.
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) {
        return static_cast<std::size_t>(c.first) < values_.size() &&
               (values_[static_cast<std::size_t>(c.first)] != 0) == c.second;
    });
}

void Animator::begin_fade(int layer, int to, double seconds) {
    Run& r = runs_[static_cast<std::size_t>(layer)];
    if (seconds <= 0) {
        r = Run{to, 0, -1, 0, 0, 0};
    } else {
        // A fade begun during another one takes over its target: the current state and its time
        // stay, and the new target starts from 0.
        r.next = to;
        r.next_time = 0;
        r.fade = 0;
        r.fade_duration = seconds;
    }
    // Listeners may change this animator, even replace its controller and so the event itself:
    // the layer is settled first, and a copy of the event runs.
    Event<> entered = controller.layers[static_cast<std::size_t>(layer)]
                          .states[static_cast<std::size_t>(to)]
                          .on_enter;
    entered.invoke();
}

void Animator::update() {
    settle();
    // A negative speed stops the clock instead of running it backwards. Transitions are still
    // checked when no time passes.
    const double dt = world().time().delta * std::max(0.0f, speed);
    // Both sizes are read again on each pass, because a listener fired from begin_fade may have
    // replaced the controller.
    for (std::size_t i = 0; i < runs_.size() && i < controller.layers.size(); ++i) {
        Run& r = runs_[i];
        r.time += dt;
        if (r.next >= 0) {
            // The target's clock runs during the fade and carries over when it ends: after a 0.2 s
            // fade the new state stands at about 0.2 s, not 0.
            r.next_time += dt;
            r.fade += dt;
            // Durations come as floats: the tolerance keeps 12 frames of 1/60 s from missing 0.2f.
            if (r.fade >= r.fade_duration - 1e-6) r = Run{r.next, r.next_time, -1, 0, 0, 0};
            // This also skips the frame that ends a fade, so the new state's transitions are first
            // checked in the next update.
            continue;
        }
        const AnimatorLayer& layer = controller.layers[i];
        // List order is priority: the first transition that passes every test wins.
        for (const AnimatorTransition& t : layer.transitions) {
            if (t.from >= 0 && t.from != r.state) continue;
            // Only a timed transition out of a state may come back into it; any other would
            // restart the state every frame its conditions hold.
            if (t.to == r.state && (t.from < 0 || t.exit_time < 0)) continue;
            // With an exit time of 0.75, a 2 s state can be left from 1.5 s on, and in any later
            // frame too.
            if (t.exit_time >= 0 && normalized_time(static_cast<int>(i)) < t.exit_time) continue;
            if (!conditions_hold(t)) continue;
            begin_fade(static_cast<int>(i), t.to, t.duration);
            // Nothing may touch the layer or the transition after begin_fade: a listener may have
            // replaced the controller that owns them.
            break;
        }
    }
}

}  // namespace platform
