// The game's start played headless through the binary: the authored splash scene, with a small
// stand-in for the menu at build index 1, from a first run that asks for consent to later runs on
// the same data folder, online and offline.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"
#include "tests/e2e/test_assets.h"

namespace {

namespace fs = std::filesystem;
using e2e::json;
using e2e::logged;
using e2e::watched_active;

constexpr const char* kDialog = "Canvas/Consent/Dialog";
constexpr const char* kPopup = "Canvas/InternetConnectionPopup";

class SplashRun : public e2e::PlayTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        assets_ = e2e::small_assets(
            dir_ / "assets",
            {{"Splash", fs::path(TOLVANEER_ASSET_DIR) / "scenes/Splash.json"},
             {"NewMainMenu", fs::path(TOLVANEER_TEST_DIR) / "e2e/assets/scenes/splash_menu.json"}},
            {"Splash", "NewMainMenu"});
    }

    // Starts the game at build index 0 for `seconds`, the script tapping what the player taps.
    json play(const std::string& script, double seconds, bool offline = false) {
        return PlayTest::play({.seconds = seconds,
                               .script = script,
                               .watch = {kDialog, kPopup},
                               .assets = assets_,
                               .flags = offline ? std::vector<std::string>{"--offline"} : std::vector<std::string>{}});
    }

    static std::string scene(const json& report) { return report["scene"].value("name", ""); }
    // The consent flag the ad service was last started with.
    static std::optional<bool> ad_consent(const json& report) {
        std::optional<bool> last;
        for (const auto& call : report.value("ads", json::array()))
            if (call.value("name", "") == "initialise") last = call.value("consent", false);
        return last;
    }

    fs::path assets_;
};

// The dialog comes up 4 s into the splash; the menu follows 2.5 s after the answer.
std::string tap_at(double at, const std::string& button) {
    return R"([{"at": )" + std::to_string(at) + R"(, "tap": "Canvas/Consent/Dialog/Box/)" + button +
           R"("}])";
}

TEST_F(SplashRun, AFirstRunWaitsOnTheConsentQuestion) {
    const json report = play("[]", 20);
    EXPECT_EQ(scene(report), "Splash");
    EXPECT_TRUE(watched_active(report, kDialog));
    EXPECT_FALSE(watched_active(report, kPopup));
    EXPECT_EQ(report["time_scale"], 0);
    EXPECT_FALSE(report["preferences"].contains("showConsent"));
}

TEST_F(SplashRun, AnsweringYesReachesTheMenuWithOneAdFacade) {
    const json report = play(tap_at(5, "YesButton"), 8);
    EXPECT_EQ(scene(report), "NewMainMenu");
    EXPECT_EQ(report["scene"].value("index", -1), 1);
    EXPECT_EQ(report["time_scale"], 1);
    EXPECT_EQ(report["preferences"].value("showConsent", 0), 1);
    EXPECT_EQ(report["preferences"].value("setConsent", 0), 1);
    EXPECT_TRUE(logged(report, "Consent: Yes pressed Consent Given 1"));
    EXPECT_TRUE(logged(report, "Internet Is reachable"));
    // The facade started before the answer; the answer reaches the service in the same run.
    EXPECT_EQ(ad_consent(report), true);
}

TEST_F(SplashRun, AnsweredConsentIsNotAskedAgainAndReachesTheAdService) {
    play(tap_at(5, "YesButton"), 8);
    const json second = play("[]", 7);
    EXPECT_EQ(scene(second), "NewMainMenu");
    EXPECT_TRUE(logged(second, "Consent Given as True"));
    EXPECT_EQ(ad_consent(second), true);
}

TEST_F(SplashRun, DeclineGoesOnButAsksAgainOnTheNextRun) {
    const json first = play(tap_at(5, "DeclineButton"), 8);
    EXPECT_EQ(scene(first), "NewMainMenu");
    EXPECT_EQ(first["preferences"].value("setConsent", -1), 0);

    const json second = play("[]", 10);
    EXPECT_EQ(scene(second), "Splash");
    EXPECT_TRUE(watched_active(second, kDialog));
}

TEST_F(SplashRun, OfflineTheStartStillReachesTheMenuWithoutTheNoConnectionPopup) {
    const json waiting = play("[]", 5, true);
    EXPECT_EQ(waiting["network_reachable"], false);
    EXPECT_TRUE(watched_active(waiting, kDialog));
    EXPECT_FALSE(watched_active(waiting, kPopup));

    const json later = play(tap_at(5, "NoButton"), 8, true);
    EXPECT_EQ(scene(later), "NewMainMenu");
    EXPECT_EQ(later["preferences"].value("setConsent", -1), 0);
}

// The authored splash keeps the popup hidden; a splash that opens on it, as a scene may choose,
// retries through its button.
class SplashRetryRun : public SplashRun {
protected:
    void SetUp() override {
        SplashRun::SetUp();
        const fs::path file = assets_ / "scenes/Splash.json";
        json scene = json::parse(std::ifstream(file));
        for (auto& object : scene["objects"])
            if (object.contains("children"))
                for (auto& child : object["children"])
                    if (child.value("id", "") == "popup") child["active"] = true;
        std::ofstream(file) << scene.dump();
    }
};

constexpr const char* kRetry =
    R"([{"at": 1, "tap": "Canvas/InternetConnectionPopup/Box/RetryButton"}])";

TEST_F(SplashRetryRun, RetryWithoutANetworkKeepsThePopup) {
    const json report = play(kRetry, 3.5, true);
    EXPECT_TRUE(watched_active(report, kPopup));
}

TEST_F(SplashRetryRun, RetryWithANetworkClosesThePopup) {
    const json report = play(kRetry, 3.5);
    EXPECT_FALSE(watched_active(report, kPopup));
}

}  // namespace
