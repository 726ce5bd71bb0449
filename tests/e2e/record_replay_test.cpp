// --record writes the player's input as an input script; replaying it with the same seed and a
// fresh data folder plays the same run: the same scene at the end, the same progress, analytics
// and ad calls. Recording the replay again gives back the very same script.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/binary_run.h"
#include "tests/e2e/run_report.h"

namespace {

namespace fs = std::filesystem;
using e2e::json;

// Through the splash, the consent question, the menu and the showroom, with every kind of step.
constexpr const char* kPlay = R"([
  {"at": 5, "tap": "Canvas/Consent/Dialog/Box/YesButton"},
  {"at": 14, "tap": "Canvas/MainMenuPanel/PlayButton"},
  {"at": 20, "swipe": "Left"},
  {"at": 21, "tap": "Canvas/CarSelectPanel/Showroom/Buttons/BuySportsCar"},
  {"at": 22, "key": "K", "for": 0.5},
  {"at": 23, "hold_axis": "Vertical", "value": 1, "for": 1},
  {"at": 24.5, "focus": false},
  {"at": 25, "focus": true},
  {"at": 26, "back": true}
])";

class RecordReplay : public app_testing::TempDirTest {
protected:
    json run(const std::string& name, const fs::path& script, const fs::path& recording) {
        return e2e::run_for_report({"--headless", "--seed", "7", "--seconds", "30", "--data-dir",
                                    (dir_ / ("data-" + name)).string(), "--assets", TOLVANEER_ASSET_DIR, "--script",
                                    script.string(), "--record", recording.string()},
                                   dir_ / (name + ".json"));
    }
    static std::string text(const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(RecordReplay, TheRecordingReplaysToTheSameRun) {
    const fs::path first = dir_ / "first.rec", second = dir_ / "second.rec";
    const json played = run("played", write_file("play.json", kPlay), first);
    e2e::expect_script_done(played);
    const json replayed = run("replayed", first, second);
    e2e::expect_script_done(replayed);

    EXPECT_EQ(replayed["scene"], played["scene"]);
    EXPECT_EQ(replayed["frames"], played["frames"]);
    EXPECT_EQ(replayed["time_scale"], played["time_scale"]);
    EXPECT_EQ(replayed["preferences"], played["preferences"]);
    EXPECT_EQ(replayed["analytics"], played["analytics"]);
    EXPECT_EQ(replayed["ads"], played["ads"]);
    EXPECT_EQ(replayed["preferences"].value("setConsent", 0), 1) << "the consent tap took effect";
    EXPECT_EQ(text(second), text(first)) << "a replay records exactly what it played";
}

TEST_F(RecordReplay, AnUnwritableRecordingFailsTheRunWithItsName) {
    const app_testing::BinaryRun run = app_testing::run_tolvaneer(
        headless_args({"--frames", "5", "--record", (dir_ / "no-such-folder/r.json").string()}));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("--record"), std::string::npos) << run.err;
}

}  // namespace
