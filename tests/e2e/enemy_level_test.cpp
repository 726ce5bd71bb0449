// The takedown level "4" played headless through the binary. Start is tapped (the first start of a
// process also runs the 9.5 s control tutorial, time frozen) and the throttle is the "Vertical"
// axis. Each parked enemy car stands in front of a wall of fuel drums: rammed into them it blows up
// and is counted by the level manager, and the last one down wins the level 6 s later. A copy of
// the level lines the three enemies up straight ahead of the car, so that full throttle takes them
// all; left alone, the level runs out of time.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"
#include "tests/e2e/test_assets.h"

namespace {

namespace fs = std::filesystem;
using e2e::has_event;
using e2e::json;
using e2e::watched_active;

constexpr const char* kWatched[] = {"Car", "Enemy1", "Enemy2", "Enemy3", "Canvas/LevelFailed", "Canvas/LevelComplete",
                                    e2e::kFailReason};

class EnemyLevelRun : public e2e::PlayTest {
protected:
    // Plays level 4 for `seconds` with the script, from `assets` (empty: the game's own).
    json play(const std::string& script, double seconds, const fs::path& assets = {}) {
        return PlayTest::play({.scene = "4",
                               .seconds = seconds,
                               .script = script,
                               .watch = {std::begin(kWatched), std::end(kWatched)},
                               .assets = assets});
    }

    // A copy of the game's assets in which the enemies, each with its drums behind it, stand in a
    // line straight ahead of the car.
    fs::path level_with_enemies_ahead() {
        return e2e::game_assets_with(dir_ / "assets", "4", [](json& level) {
            const float kFirst = 10, kSpacing = 12;
            for (json& object : level["objects"]) {
                const std::string name = object.value("name", "");
                for (int i = 0; i < 3; ++i) {
                    const float z = kFirst + kSpacing * i;
                    if (name == "Enemy" + std::to_string(i + 1)) object["transform"]["position"] = {0, 0.55, z};
                    if (name == "Drums" + std::to_string(i + 1)) object["transform"]["position"] = {0, 0.6, z + 2.6};
                }
            }
        });
    }

    // How many log lines begin with `prefix`.
    static int logged(const json& report, const std::string& prefix) {
        int n = 0;
        for (const auto& line : report.value("log", json::array()))
            n += line.value("text", "").rfind(prefix, 0) == 0;
        return n;
    }
};

constexpr const char* kStartAndThrottle = R"([{"at": 0.5, "tap": "Canvas/StartPanel/StartButton"},
                                              {"at": 10.2, "hold_axis": "Vertical", "value": 1}])";

TEST_F(EnemyLevelRun, FullThrottleFromTheStartTakesTheFirstEnemyOnly) {
    const json report = play(kStartAndThrottle, 25);

    EXPECT_EQ(logged(report, "DamageDoneEnemy300"), 1);
    EXPECT_FALSE(watched_active(report, "Enemy1"));
    EXPECT_TRUE(watched_active(report, "Enemy2"));
    EXPECT_TRUE(watched_active(report, "Enemy3"));
    EXPECT_EQ(logged(report, "CallComplete"), 0);
    EXPECT_FALSE(watched_active(report, "Canvas/LevelComplete"));
    EXPECT_FALSE(watched_active(report, "Canvas/LevelFailed"));
}

TEST_F(EnemyLevelRun, RammingEveryEnemyIntoItsDrumsWinsPaysAndUnlocksTheNextLevel) {
    // The last enemy goes up about 17 s into the run, and the level is won 6 s later.
    const json report = play(kStartAndThrottle, 30, level_with_enemies_ahead());

    EXPECT_EQ(logged(report, "DamageDoneEnemy300"), 3);
    EXPECT_EQ(logged(report, "CallComplete"), 1);
    for (const char* enemy : {"Enemy1", "Enemy2", "Enemy3"}) EXPECT_FALSE(watched_active(report, enemy)) << enemy;
    EXPECT_TRUE(watched_active(report, "Canvas/LevelComplete"));
    EXPECT_FALSE(watched_active(report, "Canvas/LevelFailed"));
    const json& prefs = report["preferences"];
    EXPECT_EQ(prefs.value("GetCoins", 0), 1000);
    EXPECT_EQ(prefs.value("completed4", 0), 1);
    EXPECT_EQ(prefs.value("LevelsUnlocked", 0), 5);
    EXPECT_TRUE(has_event(report, "analytics", "LevelProgression", "Started", "Level4"));
    EXPECT_TRUE(has_event(report, "analytics", "LevelProgression", "Complete", "Level4"));
    EXPECT_TRUE(has_event(report, "engine", "LevelComplete4"));
}

TEST_F(EnemyLevelRun, RunningOutOfTimeFailsTheLevelAndPaysNothing) {
    // 10 s of start and tutorial, 90 s of clock, 2 s to the result panel.
    const json report = play(R"([{"at": 0.5, "tap": "Canvas/StartPanel/StartButton"}])", 104);

    EXPECT_TRUE(watched_active(report, "Canvas/LevelFailed"));
    EXPECT_FALSE(watched_active(report, "Canvas/LevelComplete"));
    for (const char* enemy : {"Enemy1", "Enemy2", "Enemy3"}) EXPECT_TRUE(watched_active(report, enemy)) << enemy;
    EXPECT_EQ(e2e::failed_because(report), "Time is up");
    EXPECT_TRUE(has_event(report, "engine", "LevelFailed4"));
    EXPECT_TRUE(has_event(report, "analytics", "LevelProgression", "Failed", "Level4"));
    EXPECT_FALSE(report["preferences"].contains("GetCoins"));
    EXPECT_FALSE(report["preferences"].contains("completed4"));
    EXPECT_EQ(report["time_scale"], 0);
}

}  // namespace
