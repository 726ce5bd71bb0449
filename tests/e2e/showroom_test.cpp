// The showroom in the menu scene, played headless through the binary: Play opens it, a swipe shows
// the next vehicle, which is locked, and its buy button buys it with coins saved before the run;
// with too few coins only the notice shows. The run report's preferences tell what was bought.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"

namespace {

using e2e::json;
using e2e::watched_active;

constexpr const char* kShowroom = "Canvas/CarSelectPanel/Showroom";
// Play reaches the showroom 5.3 s after the tap; a swipe left shows vehicle 1, the sports car,
// whose buy button is then the shown one.
constexpr const char* kOpenSwipeAndBuy = R"([
  {"at": 1.0, "tap": "Canvas/MainMenuPanel/PlayButton"},
  {"at": 7.0, "swipe": "Left"},
  {"at": 8.0, "tap": "Canvas/CarSelectPanel/Showroom/Buttons/BuySportsCar"}
])";
constexpr int kSportsCarPrice = 1000;

class ShowroomRun : public e2e::PlayTest {
protected:
    // The coins a player has saved before this run.
    void save_coins(int coins) {
        platform::Log log;
        platform::Preferences prefs(dir_ / "data", log);
        prefs.set_int("GetCoins", coins);
    }

    json play(const std::string& script, double seconds) {
        const std::string room(kShowroom);
        return PlayTest::play({.scene = "NewMainMenu",
                               .seconds = seconds,
                               .script = script,
                               .watch = {room + "/NewCarsUnlocked", room + "/NotEnoughCoins",
                                         room + "/Stage/Vehicles/SportsCar", "Canvas/CarSelectPanel/StartButton"}});
    }
};

TEST_F(ShowroomRun, TheShowroomBuysAVehicle) {
    save_coins(2500);
    // Up to 0.5 s after the purchase, while its notice shows.
    const json report = play(kOpenSwipeAndBuy, 8.5);

    const json& prefs = report["preferences"];
    EXPECT_EQ(prefs.value("GetCoins", -1), 2500 - kSportsCarPrice);
    EXPECT_EQ(prefs.value("Cars1", 0), 1);
    EXPECT_EQ(prefs.value("Cars0", 0), 1);
    EXPECT_FALSE(prefs.contains("Cars2"));
    const std::string room(kShowroom);
    EXPECT_TRUE(watched_active(report, room + "/Stage/Vehicles/SportsCar"));
    EXPECT_TRUE(watched_active(report, room + "/NewCarsUnlocked"));
    EXPECT_FALSE(watched_active(report, room + "/NotEnoughCoins"));
    EXPECT_TRUE(watched_active(report, "Canvas/CarSelectPanel/StartButton"));
}

TEST_F(ShowroomRun, TooFewCoinsBuyNothing) {
    save_coins(kSportsCarPrice - 1);
    const json report = play(kOpenSwipeAndBuy, 9.5);

    const json& prefs = report["preferences"];
    EXPECT_EQ(prefs.value("GetCoins", -1), kSportsCarPrice - 1);
    EXPECT_FALSE(prefs.contains("Cars1"));
    const std::string room(kShowroom);
    EXPECT_TRUE(watched_active(report, room + "/NotEnoughCoins"));
    EXPECT_FALSE(watched_active(report, room + "/NewCarsUnlocked"));
    EXPECT_FALSE(watched_active(report, "Canvas/CarSelectPanel/StartButton"));
}

}  // namespace
