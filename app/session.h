#pragma once
// One run of the game: the world built from the options, its scenes and services, the input
// script, and the rule for when the run ends. Both frontends drive it one frame at a time; the
// headless one on a virtual clock, the window on the wall clock.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/input_recorder.h"
#include "app/input_script.h"
#include "app/run_options.h"
#include "app/script_player.h"
#include "app/world_input.h"
#include "platform/world.h"

namespace app {

enum class EndReason { Running, Seconds, Frames, Quit, WindowClosed, Interrupted, StartSceneFailed };

// "running", "seconds", "frames", "quit", "window_closed", "interrupted", "start_scene_failed".
std::string_view end_reason_name(EndReason reason);

class Session {
public:
    // Everything a run needs, checked before the first frame. Empty on success, else the message
    // (one line) and nothing was started.
    static std::string create(const RunOptions& options, std::unique_ptr<Session>& out);
    ~Session();

    platform::World& world() { return *world_; }
    const RunOptions& options() const { return options_; }

    // One frame of `real_dt` real seconds: the script's due steps, then the world's frame.
    // Returns false once the run has ended.
    bool frame(double real_dt);
    // Ends the run from outside (the window closed, a signal); the next frame() returns false.
    void end(EndReason reason);
    EndReason end_reason() const { return end_; }

    // Takes the watched objects' state, then the quit event reaches every component and the world
    // is torn down. Call once the loop ends, before the report.
    void finish();
    int exit_code() const;
    // A one-line description of what went wrong, empty on a clean run.
    std::string failure() const;
    nlohmann::ordered_json report() const;
    // Writes the report when --report asked for one; empty on success, else the message.
    std::string write_report() const;
    // Writes the recorded input when --record asked for it; empty on success, else the message.
    std::string write_recording() const;

private:
    explicit Session(const RunOptions& options);
    void check_start_scene();

    RunOptions options_;
    std::unique_ptr<platform::World> world_;
    std::unique_ptr<WorldInput> input_;
    std::unique_ptr<ScriptPlayer> player_;
    std::unique_ptr<InputRecorder> recorder_;
    std::string start_scene_;  // what the first frame should have loaded
    std::string start_error_;
    nlohmann::ordered_json watched_ = nlohmann::ordered_json::array();
    EndReason end_ = EndReason::Running;
    double run_time_ = 0;  // real seconds since the start, focused or not
};

}  // namespace app
