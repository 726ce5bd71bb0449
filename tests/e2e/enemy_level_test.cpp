// The takedown level "4" played headless through the binary. Start is tapped (the first start of a
// process also runs the 9.5 s control tutorial, time frozen); the keys drive. The enemy cars come
// one after another, each woken by the wreck of the one before, and drive straight at the car: a
// car parked with a wall of fuel drums between it and the chaser makes the chaser blow itself up,
// and the last one down wins the level 6 s later. A car that stays where it starts is rammed
// across the yard into the wall until it is wrecked.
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

    // How many log lines begin with `prefix`.
    static int logged(const json& report, const std::string& prefix) {
        int n = 0;
        for (const auto& line : report.value("log", json::array()))
            n += line.value("text", "").rfind(prefix, 0) == 0;
        return n;
    }
};

// Out to the left between the drum walls, and parked there facing the yard.
constexpr const char* kParkBetweenTheDrums = R"([{"at": 0.5, "tap": "Canvas/StartPanel/StartButton"},
                                                {"at": 10.2, "key": "W", "for": 1.5},
                                                {"at": 10.2, "key": "A", "for": 1},
                                                {"at": 11.7, "key": "S", "for": 1.2}])";

TEST_F(EnemyLevelRun, EachChaserDrivenIntoTheDrumsWinsPaysAndUnlocksTheNextLevel) {
    // The chasers blow up about 13.7, 21.5 and 27.5 s into the run, and the level is won 6 s later.
    const json report = play(kParkBetweenTheDrums, 36);

    EXPECT_EQ(logged(report, "DamageDoneEnemy300"), 3);
    EXPECT_EQ(logged(report, "CallComplete"), 1);
    EXPECT_EQ(logged(report, "DamageDonePlayer"), 0) << "no chaser reached the car";
    for (const char* enemy : {"Enemy1", "Enemy2", "Enemy3"})
        EXPECT_FALSE(watched_active(report, enemy)) << enemy;
    e2e::expect_level_won(report, 4);
    EXPECT_TRUE(has_event(report, "analytics", "LevelProgression", "Started", "Level4"));
}

TEST_F(EnemyLevelRun, TheFirstChaserAloneRamsAParkedCarUntilItIsWreckedAndTheLevelFails) {
    // Rammed across the yard from 14 s on and pinned against the south wall: wrecked at about 37 s.
    const json report = play(R"([{"at": 0.5, "tap": "Canvas/StartPanel/StartButton"}])", 45);

    EXPECT_GE(logged(report, "DamageDonePlayer"), 2);
    EXPECT_EQ(logged(report, "DamageDoneEnemy"), 0);
    e2e::expect_level_failed(report, 4);
    EXPECT_EQ(e2e::failed_because(report), "Your vehicle was totalled");
    EXPECT_TRUE(watched_active(report, "Enemy1"));
    for (const char* enemy : {"Enemy2", "Enemy3"}) EXPECT_FALSE(watched_active(report, enemy)) << enemy << " never came";
    const json car = e2e::watched(report, "Car");
    EXPECT_LT(car["position"][2].get<double>(), -90) << "pushed to the south wall";
    EXPECT_EQ(report["time_scale"], 0);
}

}  // namespace
