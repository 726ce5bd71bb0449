// The controls a player reaches in the authored game, played through the binary headless: the
// rating asked for on the way back from a won level, the cross-promotion buttons, the "Hurry up!"
// extra time, coin pickups and drifts, the camera cut, the consent switch, the exit prompt over the
// daily reward, the back key in a level, and the camera at level selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/binary_run.h"
#include "tests/e2e/level_one_win.h"
#include "tests/e2e/run_report.h"
#include "tests/e2e/test_assets.h"

namespace {

namespace fs = std::filesystem;
using e2e::json;
using e2e::watched;
using e2e::watched_active;

using e2e::kWinLevelOneSteps;

// Has its own play instead of PlayTest's: here each run must finish its script and leave a clean
// log, with no switch to turn either check off.
class PlayerControls : public app_testing::TempDirTest {
protected:
    // The steps are a list's inner part, without the outer brackets, so that kWinLevelOneSteps can
    // be joined with more steps by a comma. The seconds must reach past the last step, or the
    // script check fails.
    json play(const std::string& scene, const std::string& steps, double seconds,
              const std::vector<std::string>& watch, const fs::path& assets = {}) {
        std::vector<std::string> args{
            "--scene",   scene,
            "--seconds", std::to_string(seconds),
            "--script",  write_file("script.json", "[" + steps + "]").string()};
        // With no edited assets the flag is left out altogether.
        if (!assets.empty()) args.insert(args.end(), {"--assets", assets.string()});
        for (const std::string& path : watch) args.insert(args.end(), {"--watch", path});
        const json report = e2e::run_for_report(headless_args(args), dir_ / "report.json");
        e2e::expect_script_done(report);
        e2e::expect_clean_log(report);
        return report;
    }

    // The addresses in the report's order; an entry without one becomes an empty string, so it
    // still counts in a comparison.
    static std::vector<std::string> urls(const json& report) {
        std::vector<std::string> out;
        for (const auto& u : report.value("urls", json::array())) out.push_back(u.value("url", ""));
        return out;
    }
    // A record without a placement counts as -1, which matches none of the placements asked for
    // here.
    static bool ads_record(const json& report, const std::string& name, int placement) {
        for (const auto& a : report.value("ads", json::array()))
            if (a.value("name", "") == name && a.value("placement", -1) == placement) return true;
        return false;
    }
};

// The win shows its panel at about 22 s, so the taps on it start at 23. Next is followed by an
// interstitial, closed at 30 s before the star is tapped at 31.
TEST_F(PlayerControls, AWonLevelOffersOurOtherGamesAndTheWayBackAsksForARating) {
    const std::string steps = std::string(kWinLevelOneSteps) + R"(,
      {"at": 23, "tap": "Canvas/LevelComplete/MoreGamesButton"},
      {"at": 23.2, "tap": "Canvas/LevelComplete/OtherGameButton"},
      {"at": 24, "tap": "Canvas/LevelComplete/NextButton"},
      {"at": 30, "close_interstitial": true},
      {"at": 31, "tap": "RateUsManager/RateUsPopup/EnjoyingPanel/Star4"})";
    const json report = play(
        "1", steps, 32.5, {"RateUsManager/RateUsPopup", "RateUsManager/RateUsPopup/ThankYouPanel"});
    // Comparing whole lists also fixes the order and the number: each button opens one page, and
    // nothing else does.
    EXPECT_EQ(urls(report), (std::vector<std::string>{"https://example.com/tolvaneer/more-games",
                                                      "https://example.com/tolvaneer/other-game"}));
    EXPECT_EQ(report["scene"].value("name", ""), "NewMainMenu");
    // Two levels unlocked: every way back asks; four stars are thanked.
    EXPECT_TRUE(watched_active(report, "RateUsManager/RateUsPopup"));
    EXPECT_TRUE(watched_active(report, "RateUsManager/RateUsPopup/ThankYouPanel"));
}

TEST_F(PlayerControls, TheHurryUpPanelsVideoGivesThirtySecondsMore) {
    // A 25 s clock: "Hurry up!" at 00:22, about 13 s in; without more time the level is lost at 37
    // s.
    const fs::path edited = e2e::game_assets_with(dir_ / "assets", "1", [](json& scene) {
        // The references matter: a copy would lose the edit. Only the components of the top-level
        // objects are searched, and if none matched, the level would keep its own clock and the
        // 00:19 below would not come out.
        for (auto& object : scene["objects"])
            if (object.contains("components"))
                for (auto& c : object["components"])
                    if (c.value("type", "") == "GameManagerScript")
                        c["fields"]["Level_clockTime"] = 25;
    });
    const json report = play("1", R"({"at": 0.5, "tap": "Canvas/StartPanel/StartButton"},
                                    {"at": 14, "tap": "Canvas/InGameUI/ExtraTime/ExtraTimeButton"})",
                             45, {"Canvas/LevelFailed", "Canvas/InGameUI/Clock"}, edited);
    // Showing the video and completing it are separate records, and both must carry this button's
    // placement.
    EXPECT_TRUE(ads_record(report, "show_rewarded", 15));
    EXPECT_TRUE(ads_record(report, "event:rewarded_video_completed", 15));
    // The run lasts 45 s, past the 37 s at which the unextended clock loses the level.
    EXPECT_FALSE(watched_active(report, "Canvas/LevelFailed"));
    // 25 s and the 30 s won make 55 s of clock; 00:19 left means about 36 s of it have run.
    EXPECT_EQ(watched(report, "Canvas/InGameUI/Clock").value("text", ""), "00:19");
}

TEST_F(PlayerControls, CoinsPickedUpPayAndAHardCornerCountsDrifts) {
    // Two coins lie behind the start; a fast corner slides the car.
    const json coins = play("1", R"({"at": 0.5, "tap": "Canvas/StartPanel/StartButton"},
                                   {"at": 10.5, "hold_axis": "Vertical", "value": -1, "for": 4})",
                            15.5, {"Canvas/InGameUI/Coins", "Coin"});
    // Two coins make 200, so each pays 100; the saved total and the text on screen must agree.
    EXPECT_EQ(coins["preferences"].value("GetCoins", 0), 200);
    EXPECT_EQ(watched(coins, "Canvas/InGameUI/Coins").value("text", ""), "200");
    EXPECT_FALSE(watched_active(coins, "Coin"));

    // The throttle is held from 10.5 to 16.5 s and the steering from 13.5 to 16 s, so the car has
    // three seconds to gain speed before it turns under power.
    const json drifts = play("1", R"({"at": 0.5, "tap": "Canvas/StartPanel/StartButton"},
                                    {"at": 10.5, "hold_axis": "Vertical", "value": 1, "for": 6},
                                    {"at": 13.5, "hold_axis": "Horizontal", "value": 1, "for": 2.5})",
                             17, {"Canvas/InGameUI/Drift"});
    const std::string text = watched(drifts, "Canvas/InGameUI/Drift").value("text", "");
    // Must stop the test here: on an empty text the substr(1) below would throw.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], '+');
    // Only a positive count is asked for, so small changes in handling do not break the test.
    EXPECT_GT(std::stoi(text.substr(1)), 0);
}

// A report shows the state at the end of its run, so the same steps are played twice: once ending
// 2 s after the tap, during the cut, and once 6 s after it. No second tap is sent, so the cut has
// to end by itself.
TEST_F(PlayerControls, TheCameraButtonCutsToTheShowCameraAndBack) {
    const std::string steps = R"({"at": 0.5, "tap": "Canvas/StartPanel/StartButton"},
                                 {"at": 11, "tap": "Canvas/InGameUI/CameraButton"})";
    const json during = play("1", steps, 13, {"ShowCam", "Main Camera", "Canvas/InGameUI"});
    EXPECT_TRUE(watched_active(during, "ShowCam"));
    EXPECT_FALSE(watched_active(during, "Main Camera"));
    EXPECT_FALSE(watched_active(during, "Canvas/InGameUI"));
    const json after = play("1", steps, 17, {"ShowCam", "Main Camera", "Canvas/InGameUI"});
    EXPECT_FALSE(watched_active(after, "ShowCam"));
    EXPECT_TRUE(watched_active(after, "Main Camera"));
    EXPECT_TRUE(watched_active(after, "Canvas/InGameUI"));
}

// The daily reward window is closed first, then the settings are opened and given 1.5 s before the
// switch is tapped.
TEST_F(PlayerControls, TheSettingsSwitchChangesTheConsentAndTheAdServiceAtOnce) {
    const json report = play(
        "NewMainMenu", R"({"at": 4.5, "tap": "Canvas/DailyRewardPanel/Window/Frame/CloseWindow"},
                                              {"at": 5, "tap": "Canvas/MainMenuPanel/SettingsButton"},
                                              {"at": 6.5, "tap": "Canvas/SettingsPanel/ConsentButton"})",
        7, {"Canvas/SettingsPanel/ConsentButton/Label"});
    EXPECT_EQ(report["preferences"].value("setConsent", 0), 1);
    EXPECT_EQ(report["preferences"].value("showConsent", 0), 1);
    EXPECT_EQ(watched(report, "Canvas/SettingsPanel/ConsentButton/Label").value("text", ""),
              "Personalised ads: ON");
    // Each initialise call overwrites the value, so the last one decides: false and then true
    // gives true. With no such call it stays false and the test fails.
    bool last_consent = false;
    for (const auto& call : report.value("ads", json::array()))
        if (call.value("name", "") == "initialise") last_consent = call.value("consent", false);
    EXPECT_TRUE(last_consent);
}

// The reward window is left open on purpose, since the prompt has to appear while it is still
// active. The interstitial is closed at 6 s, a second before the menu run ends.
TEST_F(PlayerControls, TheBackKeyOpensTheExitPromptOverTheDailyRewardAndPausesALevel) {
    const json menu =
        play("NewMainMenu", R"({"at": 5, "back": true}, {"at": 6, "close_interstitial": true})", 7,
             {"ExitCanvas/ExitPanel", "Canvas/DailyRewardPanel/Window"});
    EXPECT_TRUE(watched_active(menu, "Canvas/DailyRewardPanel/Window"));
    EXPECT_TRUE(watched_active(menu, "ExitCanvas/ExitPanel"));
    EXPECT_EQ(menu["time_scale"], 0);
    EXPECT_TRUE(ads_record(menu, "show_interstitial", 12));

    // Back is pressed at 11 s, after the tutorial that holds time still until about 10 s, so the
    // zero time scale comes from the pause.
    const json level = play(
        "1", R"({"at": 0.5, "tap": "Canvas/StartPanel/StartButton"}, {"at": 11, "back": true})", 12,
        {"Canvas/PausePanel"});
    EXPECT_TRUE(watched_active(level, "Canvas/PausePanel"));
    EXPECT_EQ(level["time_scale"], 0);
}

// The showroom takes 5.3 s to appear after the tap at 1 s, hence the tap at 7; level selection
// takes 5 s more, to about 12 s, so the run goes on to 13.
TEST_F(PlayerControls, LevelSelectionLooksAtTheBackdrop) {
    const json report =
        play("NewMainMenu", R"({"at": 1.0, "tap": "Canvas/MainMenuPanel/PlayButton"},
                                              {"at": 7.0, "tap": "Canvas/CarSelectPanel/StartButton"})",
             13, {"MenuCamera", "Canvas/LevelSelection", "Canvas/CarSelectPanel"});
    EXPECT_TRUE(watched_active(report, "Canvas/LevelSelection"));
    EXPECT_FALSE(watched_active(report, "Canvas/CarSelectPanel"));
    EXPECT_TRUE(watched_active(report, "MenuCamera"));
}

}  // namespace
