// Level 9, the relay under fire, played through the binary: the car parks in its bay and hands
// over to the truck, the truck tows its trailer through the ambush to the depot and hands over to
// the motorbike, the bike rides to the finish. The loss comes from nudging the fuel drums beside
// the car's bay, and the wreck left standing in the bay hands over to nobody; the trailer folding
// into its truck costs no hit points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "tests/e2e/play_run.h"

namespace {

using e2e::json;
using e2e::watched;
using e2e::watched_active;

// The start is tapped at 0.5 s; the first start of a process runs the control tutorial, which
// holds time still until about 10 s. Then the car is driven into its bay and stands there, which
// hands over to the truck at about 18 s.
json car_stage() {
    return json::array({{{"at", 0.5}, {"tap", "Canvas/StartPanel/StartButton"}},
                        {{"at", 10.5}, {"key", "W"}, {"for", 2.2}},
                        {{"at", 12.7}, {"key", "S"}, {"for", 1.5}}});
}

json with(json steps, const json& more) {
    for (const json& s : more) steps.push_back(s);
    return steps;
}

// The trailer's heading less the truck's, in degrees from -180 to 180.
float articulation(const json& report) {
    float a = watched(report, "TowedTrailer")["rotation"][1].get<float>() -
              watched(report, "Truck")["rotation"][1].get<float>();
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

class RelayLevel : public e2e::PlayTest {
protected:
    json play_level(const json& steps, double seconds) const {
        return play(
            {.scene = "9",
             .seconds = seconds,
             .script = steps.dump(),
             .watch = {"Canvas/LevelComplete", "Canvas/LevelFailed", "Car", "Truck", "TowedTrailer",
                       "Motorbike", "CarBay", "TruckDepot", "Finish", "Canvas/InGameUI/Status/HP",
                       "Canvas/InGameUI/BikeControls", "TruckCamera", "BikeCamera", "CarCamera",
                       "Bomb2/Model", "Bomb2/Blast", "Volley1", "Volley2", e2e::kFailReason}});
    }
};

TEST_F(RelayLevel, IsWonByCarTruckAndBikeInTurnAndPays) {
    {
        // As in play, the level was reached with nine levels open.
        platform::Log log;
        platform::Preferences prefs(dir_ / "data", log);
        prefs.set_int("LevelsUnlocked", 9);
    }
    const json steps =
        with(car_stage(), {{{"at", 18.5}, {"key", "W"}, {"for", 6}},
                           {{"at", 24.5}, {"key", "S"}, {"for", 3}},
                           {{"at", 33}, {"hold", "Canvas/InGameUI/BikeControls/Throttle"}, {"for", 2.5}},
                           {{"at", 35.5}, {"hold", "Canvas/InGameUI/BikeControls/Brake"}, {"for", 3}}});
    const json report = play_level(steps, 44);
    EXPECT_TRUE(watched_active(report, "Canvas/LevelComplete"));
    EXPECT_FALSE(watched_active(report, "Canvas/LevelFailed"));
    const json& prefs = report["preferences"];
    EXPECT_EQ(prefs.value("completed9", 0), 1);
    EXPECT_EQ(prefs.value("GetCoins", 0), 1000 + 3 * 100);  // the reward and a coin on each stage
    EXPECT_EQ(prefs.value("LevelsUnlocked", 0), 9);

    // Each vehicle was handed over in its zone, which went with it; the bike finished the relay.
    for (const char* zone : {"CarBay", "TruckDepot", "Finish"})
        EXPECT_FALSE(watched_active(report, zone)) << zone;
    EXPECT_TRUE(watched_active(report, "Motorbike"));
    // The bike's controls drove it home (the holds above found them) and went with the HUD.
    EXPECT_FALSE(watched_active(report, "Canvas/InGameUI/BikeControls"));
    EXPECT_TRUE(watched_active(report, "BikeCamera"));
    EXPECT_FALSE(watched_active(report, "TruckCamera"));
    EXPECT_FALSE(watched_active(report, "CarCamera"));
    EXPECT_NEAR(watched(report, "Truck")["position"][2].get<float>(), 38, 7);
    EXPECT_GT(watched(report, "Motorbike")["position"][2].get<float>(), 85);
    // The trailer came along behind the truck.
    EXPECT_NEAR(watched(report, "TowedTrailer")["position"][2].get<float>(),
                watched(report, "Truck")["position"][2].get<float>() - 8.6f, 0.5f);
    // The truck set off both ambushes, whose volleys struck it on its way, and the bomb by the
    // road ticked down and went off.
    EXPECT_TRUE(watched_active(report, "Volley1"));
    EXPECT_TRUE(watched_active(report, "Volley2"));
    // The hit points, hidden with the HUD behind the panel, were read on the bike's stage.
    EXPECT_FALSE(watched_active(report, "Canvas/InGameUI/Status/HP"));
    json before_the_bike = json::array();
    for (const json& step : steps)
        if (step["at"].get<double>() < 32.5) before_the_bike.push_back(step);
    const json bike_stage = play_level(before_the_bike, 32.5);
    EXPECT_TRUE(watched_active(bike_stage, "Canvas/InGameUI/BikeControls"));
    EXPECT_EQ(watched(bike_stage, "Canvas/InGameUI/Status/HP").value("text", ""), "HP: 90");
    EXPECT_FALSE(watched_active(report, "Bomb2/Model"));
    EXPECT_TRUE(watched_active(report, "Bomb2/Blast"));
}

TEST_F(RelayLevel, TouchingTheFuelDrumsBesideTheBayBlowsTheCarUpAndPaysNothing) {
    // A light throttle (a trigger pressed a little) and a turn to the right creep into them.
    const json steps =
        with(car_stage(), {{{"at", 14.5}, {"hold_axis", "Vertical"}, {"value", 0.3}, {"for", 3.5}},
                           {{"at", 14.5}, {"key", "D"}, {"for", 3}}});
    const json report = play_level(steps, 22);
    EXPECT_TRUE(watched_active(report, "Canvas/LevelFailed"));
    EXPECT_FALSE(watched_active(report, "Canvas/LevelComplete"));
    EXPECT_EQ(e2e::logged(report, "DamageDonePlayer300"), 1);
    EXPECT_EQ(e2e::failed_because(report), "Your vehicle was totalled");
    const json& prefs = report["preferences"];
    EXPECT_FALSE(prefs.contains("completed9"));
    EXPECT_FALSE(prefs.contains("LevelsUnlocked"));
    EXPECT_EQ(prefs.value("GetCoins", 0), 100);  // only the coin picked up on the road
    // The wreck stood on in the bay, but the lost level handed over to no truck.
    const float wreck_z = watched(report, "Car")["position"][2].get<float>();
    EXPECT_GT(wreck_z, -83);
    EXPECT_LT(wreck_z, -73);
    EXPECT_TRUE(watched_active(report, "CarBay"));
    EXPECT_FALSE(watched_active(report, "Truck"));
    EXPECT_TRUE(watched_active(report, "CarCamera"));
    EXPECT_FALSE(watched_active(report, "TruckCamera"));
}

TEST_F(RelayLevel, TheTrailerFoldingIntoItsTruckCostsNoHitPoints) {
    // Backed on a full lock straight after the hand-over, the trailer folds against the truck.
    const json steps = with(car_stage(), {{{"at", 18.5}, {"key", "S"}, {"for", 5}},
                                          {{"at", 18.5}, {"key", "D"}, {"for", 5}}});
    const json report = play_level(steps, 24);
    EXPECT_GT(std::abs(articulation(report)), 45);
    // It stayed by the depot's gate, clear of everything but its trailer.
    EXPECT_NEAR(watched(report, "Truck")["position"][2].get<float>(), -66, 3);
    // The knock was hard enough to cost health, which spares no one...
    EXPECT_EQ(e2e::logged(report, "Extrabhair"), 1);
    // ...but not a hit point.
    EXPECT_EQ(watched(report, "Canvas/InGameUI/Status/HP").value("text", ""), "HP: 100");
    EXPECT_FALSE(watched_active(report, "Canvas/LevelFailed"));
}

}  // namespace
