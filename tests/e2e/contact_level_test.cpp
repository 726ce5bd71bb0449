// Level 2 played headless through the binary: the truck is driven into its target zone and parks,
// control passes to the car (cameras and on-screen controls with it), and the car parks in the
// completion zone that the hand-over revealed. The run report tells where everything ended up.
// The scripts hold the "Vertical" axis as the keyboard does (1 drives, -1 brakes) and
// "Horizontal" to steer. A run into the pond beside the road fails the level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"

namespace {

using e2e::has_event;
using e2e::json;
using e2e::watched;
using e2e::watched_active;

// Start, then the 9.5 s tutorial of a process's first level; the truck drives 3.5 s and brakes
// in its target; 4 s after it stops the car takes over, drives 2.5 s and brakes in its zone.
constexpr const char* kPlay = R"([
  {"at": 0.5, "tap": "Canvas/StartPanel/StartButton"},
  {"at": 10.5, "hold_axis": "Vertical", "value": 1, "for": 3.5},
  {"at": 14, "hold_axis": "Vertical", "value": -1, "for": 1.7},
  {"at": 21, "hold_axis": "Vertical", "value": 1, "for": 2.5},
  {"at": 23.5, "hold_axis": "Vertical", "value": -1, "for": 1.6}
])";

// The zones of the level along the road (z), and how far a vehicle may reach into them.
constexpr double kTruckTargetZ = 44, kTruckTargetHalf = 7;
constexpr double kCarZoneZ = 92, kCarZoneHalf = 5;

class ContactLevelRun : public e2e::PlayTest {
protected:
    json play(double seconds, const char* script = kPlay) {
        return PlayTest::play({.scene = "2",
                               .seconds = seconds,
                               .script = script,
                               .watch = {"Truck", "Car", "CarZone", "TruckTarget", "TruckCamera", "CarCamera",
                                         "Canvas/InGameUI/Status", "Canvas/LevelComplete", "Canvas/LevelFailed",
                                         e2e::kFailReason},
                               .script_done = false});
    }

    // Distance along the road of a watched object, or a large negative number when it is not there.
    static double along(const json& report, const std::string& path) {
        const json w = watched(report, path);
        return w.contains("position") ? w["position"][2].get<double>() : -1e9;
    }
};

TEST_F(ContactLevelRun, TheParkedTruckHandsOverToTheCar) {
    // A little after the hand-over, before the car sets off.
    const json report = play(20.5);
    EXPECT_NEAR(along(report, "Truck"), kTruckTargetZ, kTruckTargetHalf);
    EXPECT_FALSE(watched_active(report, "TruckTarget"));
    EXPECT_TRUE(watched_active(report, "CarZone"));
    EXPECT_TRUE(watched_active(report, "Car"));
    EXPECT_FALSE(watched_active(report, "TruckCamera"));
    EXPECT_TRUE(watched_active(report, "CarCamera"));
    EXPECT_TRUE(watched_active(report, "Canvas/InGameUI/Status"));
    EXPECT_FALSE(watched_active(report, "Canvas/LevelComplete"));
    EXPECT_FALSE(watched_active(report, "Canvas/LevelFailed"));
    EXPECT_EQ(report["time_scale"], 1);
}

TEST_F(ContactLevelRun, TheCarParkedInItsZoneWinsTheLevel) {
    // The same play twice, stopped at the hand-over and after the win: the truck must not move on.
    const json handed_over = play(20.5);
    const json report = play(36);
    EXPECT_NEAR(along(report, "Car"), kCarZoneZ, kCarZoneHalf);
    // Completing in the zone hides it; the truck stayed where it was parked.
    EXPECT_FALSE(watched_active(report, "CarZone"));
    EXPECT_NEAR(along(report, "Truck"), along(handed_over, "Truck"), 0.2);
    e2e::expect_level_won(report, 2);
    EXPECT_FALSE(has_event(report, "engine", "LevelFailed2"));
    EXPECT_EQ(report["time_scale"], 0);
}

TEST_F(ContactLevelRun, SteeringIntoThePondFailsTheLevel) {
    // Full throttle with a little left lock: the truck runs into the pond beside the road.
    const json report = play(21, R"([
      {"at": 0.5, "tap": "Canvas/StartPanel/StartButton"},
      {"at": 10.5, "hold_axis": "Vertical", "value": 1, "for": 6},
      {"at": 10.5, "hold_axis": "Horizontal", "value": -0.2}
    ])");
    e2e::expect_level_failed(report, 2);
    EXPECT_TRUE(watched_active(report, "TruckTarget")) << "no hand-over on the way";
    EXPECT_EQ(e2e::failed_because(report), "You drove into the water");
}

}  // namespace
