#pragma once
// Feeds an input script into the world, frame by frame: before each frame it carries out the
// steps that are due and ends the holds that ran out, so their input is dispatched in that frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/input_script.h"
#include "platform/log.h"

namespace app {

// What a script can do to the game. Each call returns an empty string when it was done, else
// why it could not be (no such button, ...). The device back key is the key named "Escape".
class ScriptInput {
public:
    virtual ~ScriptInput() = default;
    virtual std::string tap(std::string_view object_path) = 0;
    // A press on the object at the path that lasts until the same call with `down` false.
    virtual std::string hold(std::string_view object_path, bool down) = 0;
    virtual std::string set_axis(std::string_view axis, float value) = 0;
    virtual std::string set_key(std::string_view key, bool down) = 0;
    virtual std::string swipe(std::string_view direction) = 0;
    virtual std::string close_interstitial() = 0;
    // The window losing focus (false) or getting it back (true).
    virtual void set_focus(bool focused) = 0;
    virtual void quit() = 0;
};

class ScriptPlayer {
public:
    // Steps that fail are logged as errors to `log` as they happen.
    ScriptPlayer(std::vector<ScriptStep> steps, ScriptInput& input, platform::Log& log);

    // Called before frame number `frame` (counted from 1) runs, with the real time reached so far.
    void before_frame(int64_t frame, double realtime);

    // Steps that could not be carried out, such as a tap on a button that is not there.
    std::size_t failures() const { return failures_; }
    // One entry per step, in file order: {"step":0,"kind":"tap","frame":91,"result":"done"}.
    nlohmann::ordered_json to_json() const;

private:
    struct Outcome {
        bool started = false;
        int64_t frame = 0;
        std::string error;
    };
    struct Release {
        double due;  // real seconds
        StepKind kind;
        std::string target;
        std::size_t step;
    };

    void carry_out(const ScriptStep& step, int64_t frame, double realtime);
    void note(std::size_t step, std::string error);

    std::vector<ScriptStep> steps_;
    ScriptInput& input_;
    platform::Log& log_;
    std::vector<Outcome> outcomes_;
    // Step indices in the order they fall due, one queue per clock, and how far each has been
    // played: a frame looks only at the steps due in it.
    std::vector<std::size_t> by_frame_, by_time_;
    std::size_t next_by_frame_ = 0, next_by_time_ = 0;
    std::vector<std::size_t> due_;  // this frame's steps
    std::vector<Release> releases_;
    std::vector<std::string> held_controls_;  // object paths of the controls held now
    std::size_t failures_ = 0;
};

}  // namespace app
