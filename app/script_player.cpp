/*
 * Plays a parsed input script against a ScriptInput, with one call of before_frame per frame. The
 * steps are sorted once into two queues, by frame number and by real time, and a cursor in each
 * moves only forward, so a step runs at most once. Each call first ends the presses whose time is
 * up, then merges the due steps of both queues and carries them out. Errors from either stage go
 * through note into the step's outcome, which to_json turns into the result.
 */
#include "app/script_player.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace app {

namespace {

// Real times are sums of 1/60 s frames; a step at 1.5 s must not slip a frame to rounding.
constexpr double kTimeTolerance = 1e-9;
constexpr std::string_view kBackKey = "Escape";

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, ScriptInput& input, platform::Log& log)
    : steps_(std::move(steps)), input_(input), log_(log) {
    outcomes_.resize(steps_.size());
    // A step without a frame number is queued by time, so its `at` must be set: the second sort
    // and before_frame dereference it unchecked.
    for (std::size_t i = 0; i < steps_.size(); ++i)
        (steps_[i].frame ? by_frame_ : by_time_).push_back(i);
    std::stable_sort(by_frame_.begin(), by_frame_.end(), [&](std::size_t a, std::size_t b) {
        return *steps_[a].frame < *steps_[b].frame;
    });
    std::stable_sort(by_time_.begin(), by_time_.end(),
                     [&](std::size_t a, std::size_t b) { return *steps_[a].at < *steps_[b].at; });
}

void ScriptPlayer::before_frame(int64_t frame, double realtime) {
    // Holds end first, so a step may press the same key again in the frame its last hold ends.
    for (auto it = releases_.begin(); it != releases_.end();) {
        if (it->due > realtime + kTimeTolerance) {
            ++it;
            continue;
        }
        // The control is forgotten even when the release below fails, so a later hold presses it
        // anew.
        if (it->kind == StepKind::Hold) std::erase(held_controls_, it->target);
        const std::string error = it->kind == StepKind::HoldAxis ? input_.set_axis(it->target, 0)
                                  : it->kind == StepKind::Hold   ? input_.hold(it->target, false)
                                                                 : input_.set_key(it->target, false);
        if (!error.empty()) note(it->step, error);
        it = releases_.erase(it);
    }
    due_.clear();
    // The test is >= rather than equality, so a step whose frame has already passed still runs:
    // one for frame 0 would go out in frame 1.
    while (next_by_frame_ < by_frame_.size() && frame >= *steps_[by_frame_[next_by_frame_]].frame)
        due_.push_back(by_frame_[next_by_frame_++]);
    while (next_by_time_ < by_time_.size() &&
           realtime + kTimeTolerance >= *steps_[by_time_[next_by_time_]].at)
        due_.push_back(by_time_[next_by_time_++]);
    // Steps due in the same frame are carried out in file order.
    std::sort(due_.begin(), due_.end());
    for (const std::size_t i : due_) {
        const ScriptStep& step = steps_[i];
        // The index serves as the position in both outcomes_ and steps_ (see note), so steps must
        // arrive numbered 0, 1, 2 and so on in file order.
        Outcome& o = outcomes_[step.index];
        o.started = true;
        o.frame = frame;
        carry_out(step, frame, realtime);
    }
}

void ScriptPlayer::carry_out(const ScriptStep& step, int64_t /*frame*/, double realtime) {
    std::string error;
    switch (step.kind) {
        case StepKind::Tap:
            error = input_.tap(step.target);
            break;
        case StepKind::Hold:
            // A new hold of a held control only moves its release; the control stays down.
            std::erase_if(releases_, [&](const Release& r) { return r.kind == StepKind::Hold && r.target == step.target; });
            // Take a 2 s hold begun at 1.0 and a 1 s hold of the same control at 2.5: the release
            // moves from 3.0 to 3.5, and the input sees a single press. A hold without a duration
            // queues no release, so the control stays down.
            if (std::find(held_controls_.begin(), held_controls_.end(), step.target) == held_controls_.end()) {
                error = input_.hold(step.target, true);
                if (error.empty()) held_controls_.push_back(step.target);
            }
            if (error.empty() && step.hold_seconds)
                releases_.push_back({realtime + *step.hold_seconds, step.kind, step.target, step.index});
            break;
        case StepKind::HoldAxis:
            // A new hold of an axis replaces the earlier one, release included.
            std::erase_if(releases_, [&](const Release& r) { return r.kind == StepKind::HoldAxis && r.target == step.target; });
            error = input_.set_axis(step.target, step.value);
            if (error.empty() && step.hold_seconds)
                releases_.push_back({realtime + *step.hold_seconds, step.kind, step.target, step.index});
            break;
        case StepKind::Key:
        case StepKind::Back: {
            // Back is played as the Escape key and its release is stored under Key, so a Back step
            // and a Key step for "Escape" replace each other's pending release.
            const std::string key = step.kind == StepKind::Back ? std::string(kBackKey) : step.target;
            std::erase_if(releases_, [&](const Release& r) { return r.kind == StepKind::Key && r.target == key; });
            error = input_.set_key(key, true);
            // Without "for" the key goes down for one frame: released before the next.
            if (error.empty())
                releases_.push_back({step.hold_seconds ? realtime + *step.hold_seconds : -std::numeric_limits<double>::infinity(),
                                     StepKind::Key, key, step.index});
            break;
        }
        case StepKind::Swipe:
            error = input_.swipe(step.target);
            break;
        case StepKind::CloseInterstitial:
            error = input_.close_interstitial();
            break;
        case StepKind::Focus:
            input_.set_focus(step.focused);
            break;
        case StepKind::Quit:
            input_.quit();
            break;
    }
    if (!error.empty()) note(step.index, std::move(error));
}

// Keeps a step's first error only, so failures_ counts failed steps, not errors. A release that
// fails is charged to the step that made the press.
void ScriptPlayer::note(std::size_t step, std::string error) {
    Outcome& o = outcomes_[step];
    if (!o.error.empty()) return;
    const ScriptStep& s = steps_[step];
    std::string what(step_kind_name(s.kind));
    if (!s.target.empty()) what += fmt::format(" \"{}\"", s.target);
    log_.error(fmt::format("runner: [step {}] {}: {}", step, what, error));
    o.error = std::move(error);
    ++failures_;
}

nlohmann::ordered_json ScriptPlayer::to_json() const {
    auto out = nlohmann::ordered_json::array();
    for (const ScriptStep& step : steps_) {
        const Outcome& o = outcomes_[step.index];
        nlohmann::ordered_json j;
        j["step"] = step.index;
        j["kind"] = step_kind_name(step.kind);
        if (!step.target.empty()) j["target"] = step.target;
        if (o.started) j["frame"] = o.frame;
        // A hold reads "done" once its press succeeded, even if the run ended before its release.
        j["result"] = !o.started ? "not reached" : o.error.empty() ? "done" : o.error;
        out.push_back(std::move(j));
    }
    return out;
}

}  // namespace app
