// The mission levels past the first four, each won and lost through the binary as a player
// would: the win by a plan of held keys, the loss in a way the level offers. A win shows the
// complete panel, marks the level completed, pays 1000 coins plus the coins picked up on the way
// and unlocks the next level; a loss shows the failed panel and pays nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"
#include "tests/support/named_case.h"

namespace {

using e2e::json;
using e2e::watched_active;

struct Press {
    double at;
    const char* key;
    double seconds;
};

struct Mission : testing_support::NamedCase {
    const char* scene;
    std::vector<Press> win;
    double win_seconds;
    int picked_up;  // coins collected by the winning plan
    std::vector<Press> loss;
    double loss_seconds;
    const char* loss_splash;       // what the loss puts up in the HUD, gone behind the failed panel
    const char* loss_reason = "";  // what the failed panel says; every loss says something
};

// The start is tapped at 0.5 s; the first start of a process runs the control tutorial, which
// holds time still until about 10 s.
const Mission kMissions[] = {
    // Town run: down the high street past the drums to the bay at its far end; standing still
    // lets the 45 s clock run out.
    {"TownRun", "5", {{10.5, "W", 6}, {16.5, "S", 2.5}}, 28, 300, {}, 60, nullptr, "Time is up"},
    // Courier route: through the three route points, which bring up the drop-off zone, past the
    // slow-down sign into the zone; a swerve to the right runs over the first customer.
    {"CourierRoute",
     "6",
     {{10.5, "W", 6}, {16.5, "S", 2.5}},
     28,
     300,
     {{10.5, "W", 4}, {11, "D", 0.2}},
     18,
     "Killed",
     "You ran over a customer"},
    // Courier on two wheels: up the high street on the motorbike, braking into the right turn into
    // Market Street, through the yard gates (the parcel is handed over at the gate) into the bay;
    // a swerve onto the right-hand pavement runs over the customer waiting at the kerb.
    {"CourierOnTwoWheels",
     "7",
     {{10.5, "W", 6.45}, {16.95, "S", 1.1}, {18.05, "D", 1.5}, {19.4, "W", 2.6}, {23.2, "S", 1.3}},
     34,
     400,
     {{10.5, "W", 3}, {11.3, "D", 0.3}},
     18,
     "Killed",
     "You ran over a customer"},
};

class MissionLevel : public e2e::PlayTest, public testing::WithParamInterface<Mission> {
protected:
    json play(const std::vector<Press>& plan, double seconds) {
        json steps = json::array({{{"at", 0.5}, {"tap", "Canvas/StartPanel/StartButton"}}});
        for (const Press& p : plan)
            steps.push_back({{"at", p.at}, {"key", p.key}, {"for", p.seconds}});
        return PlayTest::play({.scene = GetParam().scene,
                               .seconds = seconds,
                               .script = steps.dump(),
                               .watch = {"Canvas/LevelComplete", "Canvas/LevelFailed", "Killed",
                                         "DropZone", "SlowSign", "Parcel", e2e::kFailReason}});
    }
};

TEST_P(MissionLevel, IsWonByItsPlanAndPaysAndUnlocksTheNext) {
    const Mission& m = GetParam();
    const json report = play(m.win, m.win_seconds);
    e2e::expect_level_won(report, std::stoi(m.scene), 1000 + m.picked_up);
    if (std::string(m.scene) == "6") {
        // The route brought the zone up, and the end trigger took the sign down.
        EXPECT_TRUE(watched_active(report, "DropZone"));
        EXPECT_FALSE(watched_active(report, "SlowSign"));
        EXPECT_FALSE(watched_active(report, "Killed"));
    }
    if (std::string(m.scene) == "7") {
        // The parcel came off the bike at the yard gate, and the bay was reached by the route.
        EXPECT_FALSE(watched_active(report, "Parcel"));
        EXPECT_TRUE(watched_active(report, "DropZone"));
        EXPECT_FALSE(watched_active(report, "Killed"));
    }
}

TEST_P(MissionLevel, IsLostAndPaysNothing) {
    const Mission& m = GetParam();
    const json report = play(m.loss, m.loss_seconds);
    e2e::expect_level_failed(report, std::stoi(m.scene));
    if (m.loss_splash) {
        EXPECT_FALSE(watched_active(report, m.loss_splash)) << "the panel alone says why";
    }
    const std::string reason = e2e::failed_because(report);
    EXPECT_FALSE(reason.empty());
    if (*m.loss_reason) {
        EXPECT_EQ(reason, m.loss_reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MissionLevel, testing::ValuesIn(kMissions),
                         testing_support::case_name);

}  // namespace
