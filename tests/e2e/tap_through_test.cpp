// A first launch played by touch alone, through the binary: the splash's consent question, the
// menu, the showroom and the level selection into level 1, the level won on the on-screen pedals,
// the complete panel's Menu button back to the menu, and the way to the level selection again,
// where level 2 is now open and loads.
#include <gtest/gtest.h>

#include "tests/app/binary_run.h"
#include "tests/e2e/run_report.h"

namespace {

using e2e::has_event;
using e2e::json;

// The splash asks at 4 s; each scene change then takes its fade; the first start of level 1 runs
// the 10 s control tutorial before the pedals move the car.
constexpr const char* kFirstLaunch = R"([
  {"at": 5.0, "tap": "Canvas/Consent/Dialog/Box/YesButton"},
  {"at": 9.0, "tap": "Canvas/MainMenuPanel/PlayButton"},
  {"at": 15.0, "tap": "Canvas/CarSelectPanel/StartButton"},
  {"at": 20.5, "tap": "Canvas/LevelSelection/Levels/Level1"},
  {"at": 23.5, "tap": "Canvas/StartPanel/StartButton"},
  {"at": 33.5, "hold": "Canvas/InGameUI/Controls/Gas", "for": 2.9},
  {"at": 36.4, "hold": "Canvas/InGameUI/Controls/Brake", "for": 1.8},
  {"at": 46.0, "tap": "Canvas/LevelComplete/MenuButton"},
  {"at": 50.0, "tap": "Canvas/MainMenuPanel/PlayButton"},
  {"at": 56.0, "tap": "Canvas/CarSelectPanel/StartButton"},
  {"at": 61.5, "tap": "Canvas/LevelSelection/Levels/Level2"}
])";

class TapThrough : public app_testing::TempDirTest {};

TEST_F(TapThrough, FromTheSplashToAWonFirstLevelAndOnToTheSecond) {
    const json report =
        e2e::run_for_report(headless_args({"--seconds", "64", "--script",
                                           write_file("script.json", kFirstLaunch).string()}),
                            dir_ / "report.json");
    e2e::expect_script_done(report);
    e2e::expect_clean_log(report);
    const json& prefs = report["preferences"];
    EXPECT_EQ(prefs.value("setConsent", 0), 1);
    EXPECT_EQ(prefs.value("completed1", 0), 1);
    EXPECT_EQ(prefs.value("GetCoins", 0), 1000);
    EXPECT_EQ(prefs.value("LevelsUnlocked", 0), 2);
    EXPECT_TRUE(has_event(report, "engine", "MainMenu:LoadLevel1"));
    EXPECT_TRUE(has_event(report, "engine", "LevelComplete1"));
    EXPECT_TRUE(has_event(report, "engine", "MainMenu:LoadLevel2"));
    EXPECT_EQ(report["scene"].value("name", ""), "2");
}

}  // namespace
