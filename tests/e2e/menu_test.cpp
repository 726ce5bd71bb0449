// The menu scene played headless through the binary: from the main menu through the showroom to
// level selection and into level 1, the way a player gets there; a locked level's button does
// nothing. The run report tells which scene was reached and what was sent on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Play reaches the showroom after 5.3 s, its start reaches level selection after 5 s more.
constexpr const char* kToLevelSelection = R"([
  {"at": 1.0, "tap": "Canvas/MainMenuPanel/PlayButton"},
  {"at": 7.0, "tap": "Canvas/CarSelectPanel/StartButton"})";

class MenuRun : public app_testing::TempDirTest {
protected:
    json play(const std::string& more_steps, double seconds) {
        const fs::path script =
            write_file("script.json", std::string(kToLevelSelection) + more_steps + "]");
        const fs::path report_file = dir_ / "report.json";
        const auto run = app_testing::run_tolvaneer(
            headless_args({"--scene", "NewMainMenu", "--seconds", std::to_string(seconds),
                           "--script", script.string(), "--report", report_file.string(), "--watch",
                           "Canvas/LevelSelection", "--watch", "Canvas/MainMenuPanel"}));
        EXPECT_EQ(run.exit_code, 0) << run.err;
        std::ifstream in(report_file);
        json report = json::parse(in, nullptr, false);
        EXPECT_FALSE(report.is_discarded()) << run.err;
        for (const auto& step : report.value("script", json::array()))
            EXPECT_EQ(step.value("result", ""), "done") << step;
        for (const auto& line : report.value("log", json::array()))
            EXPECT_NE(line.value("level", ""), "error") << line;
        return report;
    }

    static int logged(const json& report, const std::string& text) {
        int n = 0;
        for (const auto& line : report.value("log", json::array()))
            n += line.value("text", "") == text;
        return n;
    }

    static bool has_event(const json& report, const std::string& sink, const std::string& name,
                          const std::string& parameter = {}, const std::string& value = {}) {
        for (const auto& e : report.value("analytics", json::array()))
            if (e.value("sink", "") == sink && e.value("name", "") == name &&
                (sink != "analytics" ||
                 (e.value("parameter", "") == parameter && e.value("value", "") == value)))
                return true;
        return false;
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

TEST_F(MenuRun, ALockedLevelsButtonDoesNothing) {
    const json report =
        play(R"(, {"at": 12.5, "tap": "Canvas/LevelSelection/Levels/Level2"})", 15.5);

    EXPECT_EQ(report["scene"].value("name", ""), "NewMainMenu");
    EXPECT_TRUE(report["watch"][0].value("active", false));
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
