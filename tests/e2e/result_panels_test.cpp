// The authored first level's ways on from its result panels and its ad breaks, played through the
// binary headless: Next, Restart and Retry, the pause and failure placements, and a level lost by
// its own clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/level_one_win.h"
#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"

namespace {

using e2e::json;
using e2e::watched_active;

using e2e::kWinLevelOneSteps;
// Started and left standing: the 120 s clock runs out after the tutorial, the failed panel 2 s
// later.
constexpr const char* kStartOnly = R"({"at": 0.5, "tap": "Canvas/StartPanel/StartButton"})";
// Counted in seconds of the run: about 10 s of tutorial, 120 s of clock and 2 s of delay come to
// about 132, so the failed panel is up by 133.
constexpr double kLostAt = 133;

class ResultPanels : public e2e::PlayTest {
protected:
    // Callers pass step objects joined by commas, without the outer brackets, so a test can append
    // its own tap to a shared list of steps. This hides the base class's play, hence the qualified
    // call.
    json play(const std::string& steps, double seconds) {
        return PlayTest::play(
            {.scene = "1",
             .seconds = seconds,
             .script = "[" + steps + "]",
             .watch = {"Canvas/StartPanel", "Canvas/InGameUI", "Canvas/LevelComplete",
                       "Canvas/LevelFailed", e2e::kFailReason, "Canvas/MainMenuPanel"}});
    }
    static std::string scene(const json& report) { return report["scene"].value("name", ""); }
    // The ad calls at a placement, by name, oldest first.
    static std::vector<std::string> ads_at(const json& report, int placement) {
        // A call that carries no placement reads as -1 and so matches none of the placements asked
        // for here.
        std::vector<std::string> out;
        for (const auto& a : report.value("ads", json::array()))
            if (a.value("placement", -1) == placement) out.push_back(a.value("name", ""));
        return out;
    }
    static bool has(const std::vector<std::string>& calls, const std::string& name) {
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }
};

// The run goes on 5.5 s after the tap, to give the menu scene time to come up.
TEST_F(ResultPanels, NextGoesStraightToTheMainMenu) {
    const json report =
        play(std::string(kWinLevelOneSteps) + R"(, {"at": 24, "tap": "Canvas/LevelComplete/NextButton"})", 29.5);
    EXPECT_EQ(scene(report), "NewMainMenu");
    EXPECT_TRUE(watched_active(report, "Canvas/MainMenuPanel"));
    EXPECT_EQ(report["preferences"].value("LevelsUnlocked", 0), 2);
    // Looks through the calls directly, not through ads_at, so the hide counts whatever its
    // placement.
    bool hidden = false;
    for (const auto& a : report.value("ads", json::array()))
        hidden |= a.value("name", "") == "hide_banner";
    EXPECT_TRUE(hidden) << "Next hides the banner";
}

TEST_F(ResultPanels, RestartOnTheCompletePanelPlaysTheLevelAgainAndKeepsTheWin) {
    const json report = play(
        std::string(kWinLevelOneSteps) + R"(, {"at": 24, "tap": "Canvas/LevelComplete/RestartButton"})", 26);
    // The win was played in scene 1 too, so the name alone does not show a restart; the start
    // panel being up again does.
    EXPECT_EQ(scene(report), "1");
    EXPECT_FALSE(watched_active(report, "Canvas/LevelComplete"));
    EXPECT_TRUE(watched_active(report, "Canvas/StartPanel"));
    EXPECT_EQ(report["preferences"].value("completed1", 0), 1);
    EXPECT_EQ(report["preferences"].value("GetCoins", 0), 1000) << "paid once";
}

// The car never moves, so it picks up no coin on the road; expect_level_failed needs that, as it
// wants no GetCoins entry at all.
TEST_F(ResultPanels, ALevelLostByTheClockPaysNothingAndBreaksForTheFailureAd) {
    const json report = play(kStartOnly, kLostAt + 3);
    e2e::expect_level_failed(report, 1);
    EXPECT_EQ(e2e::failed_because(report), "Time is up");
    const auto failure = ads_at(report, 5);
    EXPECT_TRUE(has(failure, "show_banner"));
    EXPECT_TRUE(has(failure, "is_interstitial_ready"));
}

// std::to_string writes the tap's time as 134.000000, which is still a valid JSON number. The run
// ends 2 s after it, with the new attempt waiting at its start panel.
TEST_F(ResultPanels, RetryOnTheFailedPanelPlaysTheLevelAgain) {
    const json report =
        play(std::string(kStartOnly) + R"(, {"at": )" + std::to_string(kLostAt + 1) +
                 R"(, "tap": "Canvas/LevelFailed/RetryButton"})",
             kLostAt + 3);
    EXPECT_EQ(scene(report), "1");
    EXPECT_FALSE(watched_active(report, "Canvas/LevelFailed"));
    EXPECT_TRUE(watched_active(report, "Canvas/StartPanel"));
}

// The tap at 11 s comes after the tutorial has let go of time. The ad calls must arrive within the
// remaining 1.5 s although the pause leaves the time scale at 0.
TEST_F(ResultPanels, PausingBreaksForThePauseAdASecondLater) {
    const json report = play(
        std::string(kStartOnly) + R"(, {"at": 11, "tap": "Canvas/InGameUI/PauseButton"})", 12.5);
    EXPECT_EQ(report["time_scale"], 0);
    const auto pause = ads_at(report, 6);
    EXPECT_TRUE(has(pause, "show_banner"));
    EXPECT_TRUE(has(pause, "is_interstitial_ready"));
}

}  // namespace
