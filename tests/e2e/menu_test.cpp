// The menu scene played headless through the binary: from the main menu through the showroom to
// level selection and into level 1, the way a player gets there; a locked level's button does
// nothing. The run report tells which scene was reached and what was sent on the way.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"

namespace {

using e2e::has_event;
using e2e::json;
using e2e::logged;

// Play reaches the showroom after 5.3 s, its start reaches level selection after 5 s more.
constexpr const char* kToLevelSelection = R"([
  {"at": 1.0, "tap": "Canvas/MainMenuPanel/PlayButton"},
  {"at": 7.0, "tap": "Canvas/CarSelectPanel/StartButton"})";

class MenuRun : public e2e::PlayTest {
protected:
    json play(const std::string& more_steps, double seconds) {
        return PlayTest::play({.scene = "NewMainMenu",
                               .seconds = seconds,
                               .script = std::string(kToLevelSelection) + more_steps + "]",
                               .watch = {"Canvas/LevelSelection", "Canvas/MainMenuPanel",
                                         "Canvas/LevelSelection/Levels/Level1/Lock",
                                         "Canvas/LevelSelection/Levels/Level2/Lock"}});
    }
};

TEST_F(MenuRun, PlayShowroomAndLevelOneLoadTheFirstLevel) {
    const json report =
        play(R"(, {"at": 12.5, "tap": "Canvas/LevelSelection/Levels/Level1"})", 15.5);

    EXPECT_EQ(report["scene"].value("name", ""), "1");
    EXPECT_TRUE(has_event(report, "engine", "Mainmenu Started"));
    EXPECT_TRUE(has_event(report, "analytics", "MainMenuEvents", "ButtonClick", "Play"));
    EXPECT_TRUE(has_event(report, "engine", "TransportButtonClicked"));
    EXPECT_TRUE(has_event(report, "engine", "MainMenu:LoadLevel1"));
    EXPECT_TRUE(has_event(report, "analytics", "LevelProgression", "Started", "Level1"));
    // The interstitials on the way: Play, level selection, into the level.
    std::vector<int> interstitials;
    for (const auto& call : report.value("ads", json::array()))
        if (call.value("name", "") == "is_interstitial_ready" && call.value("placement", 0) != 27)
            interstitials.push_back(call.value("placement", 0));
    EXPECT_EQ(interstitials, (std::vector<int>{9, 2, 8}));
}

TEST_F(MenuRun, ALockedLevelsButtonShowsALockAndDoesNothing) {
    const json report =
        play(R"(, {"at": 12.5, "tap": "Canvas/LevelSelection/Levels/Level2"})", 15.5);

    EXPECT_EQ(report["scene"].value("name", ""), "NewMainMenu");
    EXPECT_TRUE(report["watch"][0].value("active", false));
    EXPECT_TRUE(e2e::watched_active(report, "Canvas/LevelSelection/Levels/Level2/Lock"));
    EXPECT_FALSE(e2e::watched_active(report, "Canvas/LevelSelection/Levels/Level1/Lock"));
    EXPECT_FALSE(has_event(report, "engine", "MainMenu:LoadLevel2"));
    EXPECT_FALSE(report["preferences"].contains("LevelsUnlocked"));
}

TEST_F(MenuRun, BackFromTheLevelTheMenuComesBackBehindItsFade) {
    // Level 1 loads at 14.5 s; its pause panel's Menu button brings the menu back, which shows its
    // main panel a second later and calls its ad hook again.
    const json report = play(R"(, {"at": 12.5, "tap": "Canvas/LevelSelection/Levels/Level1"},
                                 {"at": 15.0, "tap": "Canvas/StartPanel/StartButton"},
                                 {"at": 15.5, "tap": "Canvas/InGameUI/PauseButton"},
                                 {"at": 16.0, "tap": "Canvas/PausePanel/MenuButton"})",
                             18);

    EXPECT_EQ(report["scene"].value("name", ""), "NewMainMenu");
    EXPECT_TRUE(report["watch"][1].value("active", false));
    EXPECT_EQ(logged(report, "ads"), 2);
    EXPECT_EQ(logged(report, "Main MEnu"), 2);
    EXPECT_EQ(logged(report, "notads"), 0);
    EXPECT_TRUE(has_event(report, "analytics", "LevelProgression", "BackToMainMenu", "Level1"));
}

}  // namespace
