// Switching away from the game in the middle of a level: the level pauses through its own pause
// panel and stands still until the player is back, and the progress is on disk the moment the
// window lost focus, so the system killing the game then loses nothing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "tests/app/binary_run.h"
#include "tests/e2e/run_report.h"

namespace {

namespace fs = std::filesystem;
using e2e::json;
using e2e::watched_active;

constexpr const char* kStartThenAway = R"([{"at": 0.5, "tap": "Canvas/StartPanel/StartButton"},
                                           {"at": 11, "focus": false}, {"at": 14, "focus": true}])";

class FocusLoss : public app_testing::TempDirTest {};

TEST_F(FocusLoss, PausesTheLevelThroughItsPausePanelAndStopsItsClock) {
    const json report = e2e::run_for_report(
        headless_args({"--scene", "1", "--seconds", "16", "--script", write_file("s.json", kStartThenAway).string(),
                       "--watch", "Canvas/PausePanel", "--watch", "Canvas/InGameUI"}),
        dir_ / "r.json");
    e2e::expect_script_done(report);
    EXPECT_TRUE(watched_active(report, "Canvas/PausePanel")) << "shown on return";
    EXPECT_FALSE(watched_active(report, "Canvas/InGameUI"));
    EXPECT_EQ(report["time_scale"], 0);
    EXPECT_TRUE(e2e::has_event(report, "analytics", "LevelProgression", "Pause", "Level1"));
    EXPECT_NEAR(report["real_time"].get<double>(), 13, 0.05) << "the three seconds away took no game clock";
}

// Starts the binary (a run without an end of its own), waits for `line` on its stderr, then sends
// it `signal` and writes its exit status to `status`. False when the line never came.
bool signal_after_line(const std::vector<std::string>& args, const std::string& line, int signal, int& status) {
    int err[2];
    if (pipe(err) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        close(err[1]);
        std::vector<char*> argv;
        std::string binary = TOLVANEER_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(err[1]);
    std::string seen;
    bool found = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!found && std::chrono::steady_clock::now() < deadline) {
        pollfd p{err[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(err[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<std::size_t>(n));
        found = seen.find(line) != std::string::npos;
    }
    kill(pid, found ? signal : SIGKILL);
    waitpid(pid, &status, 0);
    close(err[0]);
    return found;
}

TEST_F(FocusLoss, AKillRightAfterItLosesNothingWrittenBefore) {
    const fs::path data = dir_ / "data";
    int status = 0;
    ASSERT_TRUE(signal_after_line(headless_args({"--scene", "1", "--log", "--script",
                                                 write_file("s.json", kStartThenAway).string()}),
                                  "focus: lost; progress saved", SIGKILL, status));
    platform::Log log;
    platform::Preferences prefs(data, log);
    EXPECT_EQ(prefs.get_int("AdsFrstAttempt", 0), 1) << "the level's first-frame write survived the kill";
    EXPECT_TRUE(log.lines(platform::LogLevel::Error).empty());
}

// The system asking the game to stop (SIGTERM) ends the run as an interruption, after saving.
TEST_F(FocusLoss, ATermSignalSavesAndEndsAsInterrupted) {
    const fs::path data = dir_ / "data";
    int status = 0;
    ASSERT_TRUE(signal_after_line(headless_args({"--scene", "1", "--log", "--script",
                                                 write_file("s.json", kStartThenAway).string()}),
                                  "focus: lost; progress saved", SIGTERM, status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    platform::Log log;
    platform::Preferences prefs(data, log);
    EXPECT_EQ(prefs.get_int("AdsFrstAttempt", 0), 1);
}

}  // namespace
