// The stunt scenes, played headless from the menu: Stunts opens the mission-type panel, a scene's
// button leads to the showroom, where the player buys a vehicle and starts Free ride with it. The
// scene drives the bought vehicle, not the first one, and the ride leaves the level progress (the
// "completed" keys, "LevelsUnlocked" and the level number) as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"
#include "tests/support/named_case.h"

namespace {

using e2e::json;
using e2e::watched;
using e2e::watched_active;

// The showroom's vehicles, in its order: a stunt scene lists the same ones.
const std::vector<std::string> kVehicles = {"Sedan",      "SportsCar", "Pickup", "PoliceCar",
                                            "HeavyTruck", "Motorbike", "Plane"};

struct StuntRide : testing_support::NamedCase {
    const char* scene;
    const char* button;  // on the mission-type panel
    int vehicle;         // index in the showroom
    int price;
    const char* drive;  // the steps that drive it once the scene has started
    double seconds;
    double start_z;  // where the scene starts every vehicle, facing +z
};

// The first start of a process runs the control tutorial, which holds time still for about 10 s
// after the tap on Start.
const StuntRide kRides[] = {
    {"StuntParkInTheSportsCar", "Stunt Park", "StuntParkButton", 1, 1000,
     R"({"at": 22.0, "key": "W", "for": 3})", 25.5, -120},
    {"DesertJumpsOnTheMotorbike", "Desert Jumps", "DesertJumpsButton", 5, 7000,
     R"({"at": 22.0, "hold": "Canvas/InGameUI/BikeControls/Gas", "for": 3})", 25.5, -180},
};

constexpr int kCoinsSaved = 8000;
// The HUD's steering buttons and pedals, for the cars and the truck; the motorbike has its own.
constexpr const char* kPedals = "Canvas/InGameUI/Controls";

class StuntScene : public e2e::PlayTest, public testing::WithParamInterface<StuntRide> {
protected:
    // Progress made before this run: two levels won, coins saved.
    void save_progress() {
        platform::Log log;
        platform::Preferences prefs(dir_ / "data", log);
        prefs.set_int("GetCoins", kCoinsSaved);
        prefs.set_int("completed1", 1);
        prefs.set_int("completed2", 1);
        prefs.set_int("LevelsUnlocked", 3);
    }

    // Stunts, the scene's button, one swipe per vehicle up to the wanted one, buy, Free ride,
    // then Start in the scene.
    static std::string route(const StuntRide& r) {
        std::string s = R"([{"at": 1.0, "tap": "Canvas/MainMenuPanel/StuntsButton"},
                            {"at": 2.0, "tap": "Canvas/LevelTypePanel/)" +
                        std::string(r.button) + R"("})";
        double at = 4;
        for (int i = 0; i < r.vehicle; ++i, at += 0.7)
            s += R"(, {"at": )" + std::to_string(at) + R"(, "swipe": "Left"})";
        s += R"(, {"at": )" + std::to_string(at) +
             R"(, "tap": "Canvas/CarSelectPanel/Showroom/Buttons/Buy)" +
             kVehicles[static_cast<std::size_t>(r.vehicle)] + R"("})";
        s += R"(, {"at": )" + std::to_string(at + 1) +
             R"(, "tap": "Canvas/CarSelectPanel/StartButton/StuntStartButton"})";
        s += R"(, {"at": )" + std::to_string(at + 4) +
             R"(, "tap": "Canvas/StartPanel/StartButton"}, )";
        return s + r.drive + "]";
    }
};

TEST_P(StuntScene, DrivesTheVehicleBoughtInTheShowroom) {
    const StuntRide& r = GetParam();
    save_progress();
    std::vector<std::string> watch = kVehicles;
    watch.push_back(kPedals);
    const json report =
        play({.scene = "NewMainMenu", .seconds = r.seconds, .script = route(r), .watch = watch});

    EXPECT_EQ(report["scene"].value("name", ""), r.scene);
    const std::string bought = kVehicles[static_cast<std::size_t>(r.vehicle)];
    for (const std::string& v : kVehicles) EXPECT_EQ(watched_active(report, v), v == bought) << v;
    EXPECT_EQ(watched_active(report, kPedals), bought != "Motorbike");
    // Driven: it went on from the start along the track.
    const json position = watched(report, bought).value("position", json::array({0, 0, 0}));
    EXPECT_GT(position[2].get<double>(), r.start_z + 10);

    const json& prefs = report["preferences"];
    EXPECT_EQ(prefs.value("Cars" + std::to_string(r.vehicle), 0), 1);
    EXPECT_GE(prefs.value("GetCoins", 0), kCoinsSaved - r.price);
    // The level progress is as it was: the same keys with the same values, no other level marked.
    EXPECT_EQ(prefs.value("completed1", 0), 1);
    EXPECT_EQ(prefs.value("completed2", 0), 1);
    EXPECT_EQ(prefs.value("LevelsUnlocked", 0), 3);
    for (const auto& [key, value] : prefs.items()) {
        if (key.rfind("completed", 0) == 0) {
            EXPECT_TRUE(key == "completed1" || key == "completed2") << key;
        }
    }
    // The scene reads the level number the menu left, which only a level button sets.
    EXPECT_EQ(e2e::logged(report, "currentLevel: 0"), 1);
}

// Without coins the next vehicle stays locked: the showroom offers no way to ride it.
using StuntRoute = e2e::PlayTest;

TEST_F(StuntRoute, ALockedVehicleOffersNoFreeRide) {
    constexpr const char* kFreeRide = "Canvas/CarSelectPanel/StartButton/StuntStartButton";
    const json report =
        play({.scene = "NewMainMenu",
              .seconds = 5,
              .script = R"([{"at": 1.0, "tap": "Canvas/MainMenuPanel/StuntsButton"},
                                            {"at": 2.0, "tap": "Canvas/LevelTypePanel/StuntParkButton"},
                                            {"at": 4.0, "swipe": "Left"}])",
              .watch = {kFreeRide, "Canvas/CarSelectPanel/Showroom/Stage/Vehicles/SportsCar"}});
    EXPECT_TRUE(watched_active(report, "Canvas/CarSelectPanel/Showroom/Stage/Vehicles/SportsCar"));
    EXPECT_FALSE(watched_active(report, kFreeRide));
    EXPECT_FALSE(report["preferences"].contains("Cars1"));
}

// The loop is ridable: at full throttle from the start the sedan, the vehicle a scene started on
// its own drives, runs up it, passes its top upside down and drops out of its open end back onto
// the run-up, upright, with the coins of the run-up and of the loop's top.
TEST_F(StuntRoute, FullThrottleFromTheStartGoesRoundTheLoop) {
    auto ride = [this](double seconds) {
        const json report = play({.scene = "Stunt Park",
                                  .seconds = seconds,
                                  .script = R"([{"at": 0.5, "tap": "Canvas/StartPanel/StartButton"},
                                                {"at": 10.5, "key": "W", "for": 20}])",
                                  .watch = {"Sedan"}});
        return watched(report, "Sedan");
    };
    const json top = ride(16.2);
    EXPECT_GT(top["position"][1].get<double>(), 12);
    const double roll = top["rotation"][2].get<double>();
    EXPECT_TRUE(roll > 90 && roll < 270) << "roll " << roll;

    const json out = ride(18.5);
    EXPECT_LT(out["position"][1].get<double>(), 1.5);
    EXPECT_NEAR(out["position"][0].get<double>(), 0, 3);
    const double after = out["rotation"][2].get<double>();
    EXPECT_TRUE(after < 20 || after > 340) << "roll " << after;
}

INSTANTIATE_TEST_SUITE_P(Scenes, StuntScene, testing::ValuesIn(kRides), testing_support::case_name);

}  // namespace
