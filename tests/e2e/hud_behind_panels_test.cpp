// The HUD goes as one behind the pause and result panels, played through the binary: on the
// courier bike of level 7 the bike's controls and its hit points leave with the clock when the
// level is paused or won, and come back as they were on resume; on the relay of level 9 a pause
// and resume brings back the controls of whichever vehicle is being driven, and no other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/play_run.h"

namespace {

using e2e::json;
using e2e::watched_active;

constexpr const char* kHud = "Canvas/InGameUI";
constexpr const char* kPause = "Canvas/PausePanel";
constexpr const char* kPedals = "Canvas/InGameUI/Controls/Gas";
constexpr const char* kBikeGas = "Canvas/InGameUI/BikeControls/Throttle";
constexpr const char* kBikeSteer = "Canvas/InGameUI/BikeControls/Left";
constexpr const char* kHitPoints = "Canvas/InGameUI/Status/HP";

const std::vector<std::string> kWatched{kHud, kPause, "Canvas/LevelComplete", kPedals, kBikeGas, kBikeSteer,
                                        kHitPoints};

class HudBehindPanels : public e2e::PlayTest {
protected:
    // A run that stops in the middle of its script: the panels watched say whether the taps came.
    json run(const char* scene, json steps, double seconds) const {
        return play(
            {.scene = scene, .seconds = seconds, .script = steps.dump(), .watch = kWatched, .script_done = false});
    }
    // Nothing of the level's HUD is on screen.
    static void expect_hidden(const json& report) {
        for (const char* path : {kHud, kPedals, kBikeGas, kBikeSteer, kHitPoints})
            EXPECT_FALSE(watched_active(report, path)) << path;
    }
    // The HUD shows the hit points and the controls of the vehicle driven: a bike's or the pedals.
    static void expect_driving(const json& report, bool bike) {
        EXPECT_FALSE(watched_active(report, kPause));
        EXPECT_TRUE(watched_active(report, kHitPoints));
        EXPECT_EQ(watched_active(report, kBikeGas), bike);
        EXPECT_EQ(watched_active(report, kBikeSteer), bike);
        EXPECT_EQ(watched_active(report, kPedals), !bike);
    }
};

// The start is tapped at 0.5 s; the first start of a process runs the control tutorial, which
// holds time still until about 10 s.
json started(std::vector<json> more) {
    json steps = json::array({{{"at", 0.5}, {"tap", "Canvas/StartPanel/StartButton"}}});
    for (json& step : more) steps.push_back(std::move(step));
    return steps;
}

json pause_at(double at) { return {{"at", at}, {"tap", "Canvas/InGameUI/PauseButton"}}; }
json resume_at(double at) { return {{"at", at}, {"tap", "Canvas/PausePanel/ResumeButton"}}; }

TEST_F(HudBehindPanels, TheCourierBikesControlsLeaveWithThePauseAndComeBackOnResume) {
    const json steps = started({pause_at(12), resume_at(14)});
    const json paused = run("7", steps, 13);
    EXPECT_TRUE(watched_active(paused, kPause));
    expect_hidden(paused);
    expect_driving(run("7", steps, 15), true);
}

TEST_F(HudBehindPanels, TheCourierBikesControlsAreGoneBehindTheCompletePanel) {
    // Up the high street, into Market Street and the yard, and stopped in the bay.
    const json steps = started({{{"at", 10.5}, {"key", "W"}, {"for", 6.45}},
                                {{"at", 16.95}, {"key", "S"}, {"for", 1.1}},
                                {{"at", 18.05}, {"key", "D"}, {"for", 1.5}},
                                {{"at", 19.4}, {"key", "W"}, {"for", 2.6}},
                                {{"at", 23.2}, {"key", "S"}, {"for", 1.3}}});
    const json won = run("7", steps, 34);
    EXPECT_TRUE(watched_active(won, "Canvas/LevelComplete"));
    expect_hidden(won);
}

TEST_F(HudBehindPanels, TheRelayBringsBackTheControlsOfTheVehicleDrivenAfterAPause) {
    // The car into its bay (handed over to the truck at about 18 s); the truck to the depot
    // (handed over to the bike before 32.5 s).
    const std::vector<json> relay{{{"at", 10.5}, {"key", "W"}, {"for", 2.2}},
                                  {{"at", 12.7}, {"key", "S"}, {"for", 1.5}},
                                  {{"at", 18.5}, {"key", "W"}, {"for", 6}},
                                  {{"at", 24.5}, {"key", "S"}, {"for", 3}}};
    struct Leg {
        const char* vehicle;
        double pause, look, resume, look_again;
        bool bike;
    };
    for (const Leg& leg : {Leg{"the car", 11, 11.2, 11.5, 12, false},
                           Leg{"the bike", 32.6, 33, 33.5, 34, true}}) {
        SCOPED_TRACE(leg.vehicle);
        std::vector<json> steps = relay;
        steps.push_back(pause_at(leg.pause));
        steps.push_back(resume_at(leg.resume));
        expect_hidden(run("9", started(steps), leg.look));
        expect_driving(run("9", started(steps), leg.look_again), leg.bike);
    }
}

}  // namespace
