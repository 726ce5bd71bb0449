// Levels 1 to 4 and the motorbike's level 7 won as a player wins them, through the binary: each
// with one plan of presses, played once on the keyboard (held keys) and once on the on-screen
// controls (held presses on the pedals, steering, flight and motorbike buttons), and each way wins.
// Level 3 is a real flight: take-off, the briefing gate and its OK, a turn east round the hills, a
// descent on the air brakes onto the runway and a roll-out on the wheel brakes until the landing
// gauge is full.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"

namespace {

using e2e::json;
using e2e::watched;

// One press of a control: at `at` real seconds, held for `seconds`.
struct Press {
    double at;
    std::string control;  // gas, brake, left, right, climb, dive, power+, power-
    double seconds;
};

struct Level {
    const char* name;
    const char* scene;
    std::vector<Press> plan;
    double run_seconds;
    const char* vehicle;  // watched, to say where it ended
    int picked_up = 0;    // coins collected on the way
};

const std::map<std::string, std::string> kKeys{
    {"gas", "W"},         {"brake", "S"},        {"left", "A"},   {"right", "D"},
    {"climb", "UpArrow"}, {"dive", "DownArrow"}, {"power+", "W"}, {"power-", "S"}};
const std::map<std::string, std::string> kDrivingControls{
    {"gas", "Canvas/InGameUI/Controls/Gas"},
    {"brake", "Canvas/InGameUI/Controls/Brake"},
    {"left", "Canvas/InGameUI/Controls/Left"},
    {"right", "Canvas/InGameUI/Controls/Right"}};
const std::map<std::string, std::string> kFlightControls{
    {"climb", "Canvas/InGameUI/FlightControls/Climb"},    {"dive", "Canvas/InGameUI/FlightControls/Dive"},
    {"left", "Canvas/InGameUI/FlightControls/Left"},      {"right", "Canvas/InGameUI/FlightControls/Right"},
    {"power+", "Canvas/InGameUI/FlightControls/PowerUp"}, {"power-", "Canvas/InGameUI/FlightControls/PowerDown"}};
// The motorbike's brake pedal is its reverse throttle, which brakes first, as the S key does.
const std::map<std::string, std::string> kBikeControls{{"gas", "Canvas/InGameUI/BikeControls/Throttle"},
                                                       {"brake", "Canvas/InGameUI/BikeControls/Reverse"},
                                                       {"left", "Canvas/InGameUI/BikeControls/Left"},
                                                       {"right", "Canvas/InGameUI/BikeControls/Right"}};

// The start is tapped at 0.5 s; the first start of a process runs the control tutorial, which
// holds time still until about 10 s.
const Level kLevels[] = {
    {"FirstParking", "1", {{10.5, "gas", 2.9}, {13.4, "brake", 1.8}}, 24, "Car"},
    {"TruckThenCar",
     "2",
     {{10.5, "gas", 3.5}, {14, "brake", 1.7}, {21, "gas", 2.5}, {23.5, "brake", 1.6}},
     34,
     "Car"},
    {"FirstLanding",
     "3",
     {{10.2, "power+", 2},
      {12.5, "climb", 0.3},  // rotate: about 13 degrees of climb
      {17.6, "dive", 0.25},  // level at about 30 m for the gate, the wheels clear of the hills
      {28.5, "right", 4.6},  // after the briefing's OK: east, round the hills' end
      {39.6, "left", 4.6},   // north, lined up with the runway
      {44, "power-", 60},    // throttle closed, air brakes out, then the wheel brakes
      {46, "dive", 0.25}},   // a 9-degree glide at about 8.5 m/s
     92,
     "Plane"},
    {"Takedowns",
     "4",
     {{10.2, "gas", 1.5},
      {10.2, "left", 1},      // out to the left, between the drum walls
      {11.7, "brake", 1.2}},  // and parked there: each chaser drives into the drums on its way
     36,
     "Car"},
    {"CourierOnTwoWheels",
     "7",
     {{10.5, "gas", 6.45},
      {16.95, "brake", 1.1},
      {18.05, "right", 1.5},
      {19.4, "gas", 2.6},
      {23.2, "brake", 1.3}},
     34,
     "Motorbike",
     400},
};

enum class Way { Keys, OnScreen };

struct Case {
    Level level;
    Way way;
    friend void PrintTo(const Case& c, std::ostream* os) {
        *os << c.level.name << (c.way == Way::Keys ? " by keyboard" : " by on-screen controls");
    }
};

json script_of(const Level& level, Way way) {
    const bool flight = std::string(level.scene) == "3";
    const auto& on_screen = flight                                      ? kFlightControls
                            : std::string(level.vehicle) == "Motorbike" ? kBikeControls
                                                                        : kDrivingControls;
    json steps = json::array();
    steps.push_back(
        {{"at", 0.5},
         {"tap", flight ? "Canvas/MissionBrief/OkButton" : "Canvas/StartPanel/StartButton"}});
    if (flight) steps.push_back({{"at", 28}, {"tap", "Canvas/FlightBrief/OkButton"}});
    for (const Press& p : level.plan) {
        if (way == Way::Keys)
            steps.push_back({{"at", p.at}, {"key", kKeys.at(p.control)}, {"for", p.seconds}});
        else
            steps.push_back({{"at", p.at}, {"hold", on_screen.at(p.control)}, {"for", p.seconds}});
    }
    return steps;
}

class LevelWon : public e2e::PlayTest, public testing::WithParamInterface<Case> {};

TEST_P(LevelWon, WithOnlyThatWayOfInput) {
    const Level& level = GetParam().level;
    const std::string scene = level.scene;
    const json report =
        play({.scene = scene,
              .seconds = level.run_seconds,
              .script = script_of(level, GetParam().way).dump(),
              .watch = {level.vehicle, "Canvas/LevelComplete", "Canvas/LevelFailed"}});
    e2e::expect_level_won(report, std::stoi(scene), 1000 + level.picked_up);
    if (scene == "3") {
        // Down on the real runway, on its wheels, and never a crash.
        const json at = watched(report, "Plane")["position"];
        EXPECT_GT(at[0].get<double>(), 400);
        EXPECT_LT(at[0].get<double>(), 440);
        EXPECT_GT(at[2].get<double>(), 900);
        EXPECT_LT(at[2].get<double>(), 1200);
        EXPECT_EQ(e2e::logged(report, "PlaneHit"), 0);
    }
}

std::vector<Case> all_cases() {
    std::vector<Case> out;
    for (const Level& l : kLevels)
        for (Way w : {Way::Keys, Way::OnScreen}) out.push_back({l, w});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelWon, testing::ValuesIn(all_cases()), [](const auto& info) {
    return std::string(info.param.level.name) +
           (info.param.way == Way::Keys ? "ByKeyboard" : "ByOnScreenControls");
});

}  // namespace
