// Level "8", the night approach, flown headless through the binary from take-off to landing. The
// mission brief's OK starts it (the first start of a process also runs the control tutorial, time
// frozen until about 10 s); the throttle is the "Throttle" axis. Off the strip with a pull on the
// Up arrow, the plane reaches the tower's gate in the air, where the mid-flight briefing freezes
// the level and turns the radar from the decoy to the real runway. The win turns right after it,
// follows the glide cue down and lands slowly on the real runway; the loss flies on over the hill
// to the decoy, lit the same, and fails with the wrong-runway message.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"

namespace {

using e2e::json;
using e2e::watched;
using e2e::watched_active;

constexpr const char* kWatched[] = {"Plane",
                                    "Plane/Explosion",
                                    "Canvas/FlightBrief",
                                    "Canvas/WrongRunway",
                                    "Canvas/LevelFailed",
                                    "Canvas/LevelComplete",
                                    "FalseRadarpoint",
                                    "RunwayRadarObject",
                                    "GlideCue/Box",
                                    "GlideCue/Box/Path",
                                    "GlideCue/Box/Speed",
                                    e2e::kFailReason};

// Take-off and climb to about 25 m; the tower's gate comes at about 27 s.
const std::string kTakeOff = R"({"at": 0.5, "tap": "Canvas/MissionBrief/OkButton"},
                               {"at": 0.6, "hold_axis": "Throttle", "value": 1},
                               {"at": 12.5, "key": "UpArrow", "for": 0.3},
                               {"at": 17.6, "key": "DownArrow", "for": 0.3},
                               {"at": 28.5, "tap": "Canvas/FlightBrief/OkButton"},)";

// Right after the briefing, a five-second bank to the east; lined up, the throttle eased back and
// the nose dipped onto the glide path; near the ground the throttle closed, the air brakes out and
// the nose raised a touch: the plane slows to 6 m/s, settles on the runway and is braked to a stop.
const std::string kLandOnTheRealRunway = "[" + kTakeOff + R"(
    {"at": 29, "key": "D", "for": 5},
    {"at": 35, "hold_axis": "Throttle", "value": -1, "for": 1.4},
    {"at": 37, "key": "DownArrow", "for": 0.08},
    {"at": 45, "hold_axis": "Throttle", "value": -1, "for": 30},
    {"at": 45, "key": "UpArrow", "for": 0.1}])";

// Straight on past the gate with a climb over the hill, then a dive and the throttle closed onto
// the decoy.
const std::string kLandOnTheDecoy = "[" + kTakeOff + R"(
    {"at": 29, "key": "UpArrow", "for": 0.3},
    {"at": 33, "key": "DownArrow", "for": 0.3},
    {"at": 41, "key": "DownArrow", "for": 0.4},
    {"at": 41, "hold_axis": "Throttle", "value": -1, "for": 40},
    {"at": 44.5, "key": "UpArrow", "for": 0.3}])";

// Straight on past the gate without a climb: the hill before the decoy stands higher.
const std::string kStraightOnLow = "[" + kTakeOff.substr(0, kTakeOff.rfind(',')) + "]";

class NightApproach : public e2e::PlayTest {
protected:
    // Plays the level for `seconds`; a run cut short of the script's end leaves steps undone.
    json play(const std::string& script, double seconds, bool whole_script = true) {
        return PlayTest::play({.scene = "8",
                               .seconds = seconds,
                               .script = script,
                               .watch = {std::begin(kWatched), std::end(kWatched)},
                               .script_done = whole_script});
    }
};

TEST_F(NightApproach, TheTowersCallComesInTheAirFreezesAndTurnsTheRadarToTheRealRunway) {
    const json before = play(kLandOnTheRealRunway, 20, false);
    EXPECT_TRUE(watched_active(before, "FalseRadarpoint"))
        << "the radar leads to the decoy at first";
    EXPECT_FALSE(watched_active(before, "RunwayRadarObject"));

    const json waiting = play(kLandOnTheRealRunway, 28, false);
    EXPECT_TRUE(watched_active(waiting, "Canvas/FlightBrief"));
    EXPECT_EQ(waiting["time_scale"], 0);
    EXPECT_GT(watched(waiting, "Plane")["position"][1].get<double>(), 10) << "in the air";
    EXPECT_FALSE(watched_active(waiting, "FalseRadarpoint"));
    EXPECT_TRUE(watched_active(waiting, "RunwayRadarObject"));
}

// A line of the landing cue as the run left it.
std::string cue_line(const json& report, const char* line) {
    return watched(report, std::string("GlideCue/Box/") + line).value("text", "");
}

TEST_F(NightApproach, TheGlideCueComesUpOnTheApproachOnly) {
    // On the northbound leg the plane crosses the runway's extended centre line: no cue.
    EXPECT_FALSE(watched_active(play(kLandOnTheRealRunway, 24, false), "GlideCue/Box"));
    const json on_path = play(kLandOnTheRealRunway, 43, false);
    EXPECT_TRUE(watched_active(on_path, "GlideCue/Box"));
    EXPECT_NE(cue_line(on_path, "Path").find("ON PATH"), std::string::npos);
    EXPECT_NE(cue_line(on_path, "Speed").find("FAST"), std::string::npos);
    const json flared = play(kLandOnTheRealRunway, 51, false);
    EXPECT_NE(cue_line(flared, "Speed").find("slow enough"), std::string::npos);
}

TEST_F(NightApproach, LandingOnTheRealRunwayWinsPaysAndUnlocksTheLast) {
    const json report = play(kLandOnTheRealRunway, 80);
    e2e::expect_level_won(report, 8);
    EXPECT_FALSE(watched_active(report, "Canvas/WrongRunway"));
    EXPECT_FALSE(watched_active(report, "Plane/Explosion"));
}

TEST_F(NightApproach, TheDecoyAndTheHillsFailTheLevelWithTheirReasonAndPayNothing) {
    struct Loss {
        const char* what;
        const std::string& script;
        double seconds;
        const char* reason;
        bool wrong_runway_message;
        bool explosion;
    };
    const Loss losses[] = {
        {"landing on the decoy", kLandOnTheDecoy, 70, "You landed on the wrong runway", true,
         false},
        {"flying on low into the hill", kStraightOnLow, 45, "Your plane crashed", false, true},
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.what);
        const json report = play(loss.script, loss.seconds);
        e2e::expect_level_failed(report, 8);
        EXPECT_EQ(e2e::failed_because(report), loss.reason);
        EXPECT_EQ(watched_active(report, "Canvas/WrongRunway"), loss.wrong_runway_message);
        EXPECT_EQ(watched_active(report, "Plane/Explosion"), loss.explosion);
    }
}

}  // namespace
