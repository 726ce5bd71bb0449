// The landing level "3" played headless through the binary. The mission briefing's OK starts it
// (the first start of a process also runs the 9.5 s control tutorial, time frozen); the throttle
// is the "Throttle" axis. Held open, with a pull on the Up arrow the plane takes off along the
// strip and flies through the briefing gate, which freezes the level until the mid-flight
// briefing's OK; without a climb it runs on through the gate into the hills. Copies of the level
// with the plane parked elsewhere show the two runways: the real one completes the level once the
// landing gauge is full, the decoy fails it with the wrong-runway message.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"
#include "tests/e2e/test_assets.h"

namespace {

namespace fs = std::filesystem;
using e2e::json;
using e2e::logged;
using e2e::watched;
using e2e::watched_active;

constexpr const char* kWatched[] = {"Plane",
                                    "Plane/Explosion",
                                    "Canvas/FlightBrief",
                                    "Canvas/WrongRunway",
                                    "Canvas/LevelFailed",
                                    "Canvas/LevelComplete",
                                    "Runway",
                                    "FalseRadarpoint",
                                    "RunwayRadarObject",
                                    e2e::kFailReason};

class FlightLevelRun : public e2e::PlayTest {
protected:
    // Plays level 3 for `seconds` with the script, from `assets` (empty: the game's own).
    json play(const std::string& script, double seconds, const fs::path& assets = {}) {
        return PlayTest::play({.scene = "3",
                               .seconds = seconds,
                               .script = script,
                               .watch = {std::begin(kWatched), std::end(kWatched)},
                               .assets = assets});
    }

    // A copy of the game's assets in which the plane starts parked at (x, z).
    fs::path level_with_plane_at(float x, float z) {
        return e2e::game_assets_with(dir_ / "assets", "3", [&](json& level) {
            for (json& object : level["objects"])
                if (object.value("id", "") == "plane" || object.value("id", "") == "camrig")
                    object["transform"]["position"] = {x, 1.25, z};
        });
    }
};

constexpr const char* kOkAndThrottle = R"([{"at": 0.5, "tap": "Canvas/MissionBrief/OkButton"},
                                           {"at": 0.6, "hold_axis": "Throttle", "value": 1}])";
// The same with a climb off the strip to about 30 m, under the gate's top.
constexpr const char* kOkThrottleAndClimb = R"([{"at": 0.5, "tap": "Canvas/MissionBrief/OkButton"},
                                               {"at": 0.6, "hold_axis": "Throttle", "value": 1},
                                               {"at": 12.5, "key": "UpArrow", "for": 0.3},
                                               {"at": 17.6, "key": "DownArrow", "for": 0.3}])";

TEST_F(FlightLevelRun, TheBriefingGateFreezesTheFlightAndSwitchesTheRadarUntilOk) {
    // The gate is reached about 15 s of game time after the start, 26 s into the run.
    const json waiting = play(kOkThrottleAndClimb, 27);
    EXPECT_TRUE(watched_active(waiting, "Canvas/FlightBrief"));
    EXPECT_EQ(waiting["time_scale"], 0);
    EXPECT_FALSE(watched_active(waiting, "FalseRadarpoint"));
    EXPECT_TRUE(watched_active(waiting, "RunwayRadarObject"));
    const double game_time = waiting["game_time"].get<double>();
    EXPECT_LT(game_time, 27 - 9.5 - 2);  // frozen for seconds already
    EXPECT_GT(watched(waiting, "Plane")["position"][1].get<double>(), 2);  // airborne

    // Still frozen a second later, then OK resumes the flight.
    const json later = play(kOkThrottleAndClimb, 28);
    EXPECT_EQ(later["game_time"].get<double>(), game_time);
    const json resumed = play(R"([{"at": 0.5, "tap": "Canvas/MissionBrief/OkButton"},
                                 {"at": 0.6, "hold_axis": "Throttle", "value": 1},
                                 {"at": 12.5, "key": "UpArrow", "for": 0.3},
                                 {"at": 17.6, "key": "DownArrow", "for": 0.3},
                                 {"at": 28, "tap": "Canvas/FlightBrief/OkButton"}])",
                              30);
    EXPECT_FALSE(watched_active(resumed, "Canvas/FlightBrief"));
    EXPECT_EQ(resumed["time_scale"], 1);
    EXPECT_NEAR(resumed["game_time"].get<double>(), game_time + 2, 0.05);
    EXPECT_GT(watched(resumed, "Plane")["position"][2].get<double>(),
              watched(waiting, "Plane")["position"][2].get<double>() + 30);
}

TEST_F(FlightLevelRun, FlyingIntoTheHillsCrashesAndFailsTheLevel) {
    const json report = play(R"([{"at": 0.5, "tap": "Canvas/MissionBrief/OkButton"},
                                {"at": 0.6, "hold_axis": "Throttle", "value": 1},
                                {"at": 28, "tap": "Canvas/FlightBrief/OkButton"}])",
                             38);
    EXPECT_TRUE(logged(report, "Hills"));
    EXPECT_TRUE(logged(report, "PlaneHit"));
    EXPECT_TRUE(watched_active(report, "Plane/Explosion"));
    e2e::expect_level_failed(report, 3);
    EXPECT_FALSE(watched_active(report, "Canvas/WrongRunway"));
    EXPECT_EQ(e2e::failed_because(report), "Your plane crashed");
    EXPECT_EQ(report["time_scale"], 0);
}

TEST_F(FlightLevelRun, StandingOnTheRunwayFillsTheGaugeAndWinsTheLevel) {
    // The gauge fills in 6.68 s of game time, 0.5 s of it before the tutorial freezes time: at
    // about 16.2 s the runway closes, and the result follows 2 s later.
    const fs::path assets = level_with_plane_at(420, 1000);
    const json filling =
        play(R"([{"at": 0.5, "tap": "Canvas/MissionBrief/OkButton"}])", 16, assets);
    EXPECT_TRUE(watched_active(filling, "Runway"));
    const json full = play(R"([{"at": 0.5, "tap": "Canvas/MissionBrief/OkButton"}])", 18, assets);
    EXPECT_FALSE(watched_active(full, "Runway"));
    EXPECT_FALSE(watched_active(full, "Canvas/LevelComplete"));
    const json report =
        play(R"([{"at": 0.5, "tap": "Canvas/MissionBrief/OkButton"}])", 19.5, assets);
    e2e::expect_level_won(report, 3);
}

TEST_F(FlightLevelRun, TheDecoyRunwayFailsTheLevelWithTheWrongRunwayMessage) {
    const json report = play(R"([{"at": 0.5, "tap": "Canvas/MissionBrief/OkButton"}])", 13,
                             level_with_plane_at(0, 820));
    e2e::expect_level_failed(report, 3);
    EXPECT_TRUE(watched_active(report, "Canvas/WrongRunway"));
    EXPECT_FALSE(watched_active(report, "Plane/Explosion"));
    EXPECT_EQ(e2e::failed_because(report), "You landed on the wrong runway");
}

}  // namespace
