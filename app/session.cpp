#include "app/session.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

#include "app/run_report.h"
#include "app/scene_setup.h"
#include "core/saved_state.h"
#include "platform/engine_services.h"
#include "platform/prefs/preferences.h"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr double kTimeTolerance = 1e-9;

}  // namespace

std::string_view end_reason_name(EndReason reason) {
    switch (reason) {
        case EndReason::Running: return "running";
        case EndReason::Seconds: return "seconds";
        case EndReason::Frames: return "frames";
        case EndReason::Quit: return "quit";
        case EndReason::WindowClosed: return "window_closed";
        case EndReason::Interrupted: return "interrupted";
        case EndReason::StartSceneFailed: return "start_scene_failed";
    }
    return "?";
}

Session::Session(const RunOptions& options) : options_(options) {}

Session::~Session() {
    if (!world_) return;
    world_->set_input_journal(nullptr);
    world_->shutdown();
}

std::string Session::create(const RunOptions& options, std::unique_ptr<Session>& out) {
    out.reset();
    std::error_code ec;
    fs::create_directories(options.data_dir, ec);
    if (!fs::is_directory(options.data_dir, ec))
        return fmt::format("[{}] cannot create the data folder", options.data_dir.string());
    if (!options.report.empty()) {
        const fs::path folder = options.report.parent_path();
        if (fs::is_directory(options.report, ec)) return fmt::format("[{}] --report: that is a folder", options.report.string());
        if (!folder.empty() && !fs::is_directory(folder, ec))
            return fmt::format("[{}] --report: no such folder", options.report.string());
    }

    // The script is checked in full before anything starts.
    std::vector<ScriptStep> steps;
    if (!options.script.empty())
        if (std::string error = load_input_script(options.script, engine_input_names(), steps); !error.empty())
            return error;

    std::unique_ptr<Session> s(new Session(options));
    platform::WorldConfig config;
    config.data_dir = options.data_dir;
    config.asset_dir = options.asset_dir;
    config.seed = options.seed;
    s->world_ = std::make_unique<platform::World>(config);
    s->world_->log().set_echo(options.log);
    s->world_->system<platform::Services>().device().set_network_reachable(!options.offline);
    if (std::string error = attach_scenes(*s->world_); !error.empty()) return error;
    // Two copies writing one folder would undo each other's progress. Headless, where nobody sees
    // the window's notice, the second one stops before it starts.
    if (options.headless && s->world_->prefs().used_by_another_copy())
        return fmt::format(
            "[{}] another copy of the game is using this data folder; close it or pass another "
            "--data-dir",
            options.data_dir.string());

    s->input_ = std::make_unique<WorldInput>(*s->world_);
    if (!options.record.empty()) {
        Session* session = s.get();
        s->recorder_ = std::make_unique<InputRecorder>([session] { return session->run_time_; });
        s->world_->set_input_journal(s->recorder_.get());
    }
    s->player_ = std::make_unique<ScriptPlayer>(std::move(steps), *s->input_, s->world_->log());

    if (options.scene) {
        s->start_scene_ = *options.scene;
        // Starting straight at a numbered level plays it as if it had been chosen in the level
        // selection, so its completion mark and analytics name that level.
        if (const auto level = game::scenes::level_number(*options.scene)) game::MMControllerStatics::currentLevel = *level;
        s->world_->load_scene(*options.scene);
    } else if (!s->world_->build_list().empty()) {
        s->start_scene_ = s->world_->build_list().front();
        s->world_->load_scene(0);
    } else {
        s->start_error_ = "the build list has no scenes";
    }
    out = std::move(s);
    return {};
}

bool Session::frame(double real_dt) {
    if (end_ != EndReason::Running) return false;
    platform::World& w = *world_;
    // The run's own clock: the world's stops while the window is away, the script's and the
    // --seconds limit go on.
    player_->before_frame(static_cast<int64_t>(w.time().frame_count) + 1, run_time_);
    w.step_frame(real_dt);
    run_time_ += real_dt;
    if (w.time().frame_count == 1) check_start_scene();
    if (end_ != EndReason::Running) return false;

    if (w.quit_requested())
        end_ = EndReason::Quit;
    else if (options_.frames && static_cast<int64_t>(w.time().frame_count) >= *options_.frames)
        end_ = EndReason::Frames;
    else if (options_.seconds && run_time_ + kTimeTolerance >= *options_.seconds)
        end_ = EndReason::Seconds;
    return end_ == EndReason::Running;
}

void Session::check_start_scene() {
    platform::World& w = *world_;
    if (start_error_.empty() && w.active_scene_name() == start_scene_ && !start_scene_.empty()) return;
    if (start_error_.empty()) {
        // The loader's own line says why, for example a broken field in the scene file.
        start_error_ = w.last_load_error().empty() ? "the scene did not load" : w.last_load_error();
    }
    end_ = EndReason::StartSceneFailed;
}

void Session::end(EndReason reason) {
    if (end_ != EndReason::Running) return;
    end_ = reason;
    // Closing the window is the player's last input: the replay ends there too.
    if (reason == EndReason::WindowClosed && recorder_) recorder_->quit();
}

std::string Session::write_recording() const {
    if (!recorder_) return {};
    return recorder_->write(options_.record);
}

void Session::finish() {
    // The teardown's input (none is expected) is not the player's.
    world_->set_input_journal(nullptr);
    // Watched objects are read before the quit event and the teardown destroy them.
    watched_ = watch_objects(*world_, options_.watch);
    world_->shutdown();
}

int Session::exit_code() const {
    switch (end_) {
        case EndReason::StartSceneFailed: return kExitBadInput;
        case EndReason::Interrupted: return kExitInterrupted;
        default: return player_->failures() > 0 ? kExitRunFailed : kExitClean;
    }
}

std::string Session::failure() const {
    if (end_ == EndReason::StartSceneFailed)
        return fmt::format("start scene \"{}\": {}", start_scene_, start_error_);
    if (end_ == EndReason::Interrupted) return "interrupted";
    if (const std::size_t n = player_->failures(); n > 0)
        return fmt::format("{} script step{} could not be carried out (see the log)", n, n == 1 ? "" : "s");
    return {};
}

nlohmann::ordered_json Session::report() const {
    ReportInputs in{*world_, end_reason_name(end_), exit_code(), options_.seed, player_->to_json(), watched_};
    return build_report(in);
}

std::string Session::write_report() const {
    if (options_.report.empty()) return {};
    const std::string text = report().dump(2) + "\n";
    std::ofstream out(options_.report, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return fmt::format("[{}] cannot write the report", options_.report.string());
    return {};
}

}  // namespace app
