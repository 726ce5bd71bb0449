// A whole level played headless through the binary: the authored test level, installed as level
// "1" of a small asset folder, is started with the Start button and then either runs out of time
// or is won through a scene-bound completion (the last enemy's button). The run report tells.
// Starting the runner at level "1" chooses level 1, as the level selection would: the level tag
// reads "Level1" and the completion mark is "completed1".
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "tests/e2e/level_one_win.h"
#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"
#include "tests/e2e/test_assets.h"

namespace {

namespace fs = std::filesystem;
using e2e::has_event;
using e2e::json;
using e2e::watched_active;

class CoreLevelRun : public e2e::PlayTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        assets_ = e2e::small_assets(dir_ / "assets",
                                    {{"1", fs::path(TOLVANEER_TEST_DIR) / "assets/scenes/core_level.json"}},
                                    {"Splash", "NewMainMenu", "1"});
    }

    // Runs level 1 for `seconds` with the script and returns the report.
    json play(const std::string& script, double seconds) {
        return PlayTest::play({.scene = "1",
                               .seconds = seconds,
                               .script = script,
                               .watch = {"Canvas/LevelFailed", "Canvas/LevelComplete"},
                               .assets = assets_,
                               .clean_log = false});
    }

    fs::path assets_;
};

// The first Start of a process also runs the 9.5 s control tutorial, with time frozen.
constexpr const char* kStart = R"([{"at": 0.5, "tap": "Canvas/StartPanel/StartButton"}])";

TEST_F(CoreLevelRun, RunningOutOfTimeShowsTheFailedPanelAndPaysNothing) {
    // 10 s of start and tutorial, 5 s of clock, 2 s to the result panel.
    const json report = play(kStart, 20);

    e2e::expect_level_failed(report, 1);
    EXPECT_TRUE(has_event(report, "analytics", "LevelProgression", "Started", "Level1"));
    EXPECT_EQ(e2e::logged(report, "Level failed: Time is up"), 1);
    EXPECT_EQ(report["preferences"].value("AdsFrstAttempt", 0), 1);
    EXPECT_EQ(report["time_scale"], 0);
}

TEST_F(CoreLevelRun, TheLastEnemyDownWinsPaysAndUnlocksTheNextLevel) {
    // Start, then the enemy falls when the tutorial is over; 6 s later the level is won and 4 s
    // after that the success ad break comes.
    const json report = play(R"([{"at": 0.5, "tap": "Canvas/StartPanel/StartButton"},
                                {"at": 10.5, "tap": "Canvas/InGameUI/EnemyDown"}])",
                             21);

    e2e::expect_level_won(report, 1);
    bool success_banner = false;
    for (const auto& call : report.value("ads", json::array()))
        success_banner |= call.value("name", "") == "show_banner" && call.value("placement", 0) == 4;
    EXPECT_TRUE(success_banner);
}

// The game's first level, with the shared HUD prefab: frozen behind its start panel until Start.
class CoreFirstLevel : public e2e::PlayTest {
protected:
    json play(const std::string& script, double seconds = 3) {
        return PlayTest::play({.scene = "1",
                               .seconds = seconds,
                               .script = script,
                               .watch = {"Canvas/StartPanel", "Canvas/InGameUI",
                                         "Canvas/LevelComplete", "Canvas/LevelFailed"},
                               .script_done = false});
    }
};

TEST_F(CoreFirstLevel, WaitsFrozenBehindTheStartPanel) {
    const json report = play("[]");
    EXPECT_EQ(report["time_scale"], 0);
    EXPECT_LT(report["game_time"].get<double>(), 0.05);
    EXPECT_TRUE(watched_active(report, "Canvas/StartPanel"));
    EXPECT_FALSE(watched_active(report, "Canvas/InGameUI"));
}

TEST_F(CoreFirstLevel, StartBringsUpTheHud) {
    const json report = play(R"([{"at": 0.5, "tap": "Canvas/StartPanel/StartButton"}])");
    EXPECT_FALSE(watched_active(report, "Canvas/StartPanel"));
    EXPECT_TRUE(watched_active(report, "Canvas/InGameUI"));
}

TEST_F(CoreFirstLevel, ParkingInTheYellowZoneWinsTheLevel) {
    // After the tutorial: 2.9 s of throttle takes the car into the zone, 2 s of brake stops it
    // there; 4 s parked fill the gauge and the result panel follows 2 s later.
    e2e::expect_level_won(play("[" + std::string(e2e::kWinLevelOneSteps) + "]", 24), 1);
}

}  // namespace
