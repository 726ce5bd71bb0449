// Level 7 lost by wrecking the motorbike, played through the binary: a bike already down to its
// last few points of health backs into the fence behind the start, which totals it, and the
// throttle opened straight after, on the key or on the on-screen pedal, rides it nowhere: the
// wreck stays against the fence until the failed panel comes up and says why.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"
#include "tests/e2e/test_assets.h"
#include "tests/support/named_case.h"

namespace {

using e2e::json;
using e2e::watched;

struct Throttle : testing_support::NamedCase {
    json press;  // opened at 14.5 s, just after the bike strikes the fence, for 4 s
};

class TotalledBike : public e2e::PlayTest, public testing::WithParamInterface<Throttle> {};

TEST_P(TotalledBike, StaysWhereItWasWreckedWhileThePlayerOpensTheThrottle) {
    const auto assets = e2e::game_assets_with(dir_ / "assets", "7", [](json& scene) {
        for (auto& object : scene["objects"])
            if (object.contains("components"))
                for (auto& c : object["components"])
                    // Worn down: the first knock counted outside the delay window wrecks it.
                    if (c.value("type", "") == "HealthScript") c["fields"]["startingHealth"] = 3;
    });
    // The start is tapped at 0.5 s; the first start of a process runs the control tutorial, which
    // holds time still until about 10 s. Backing off from there reaches the fence at about 14.3 s.
    json press = GetParam().press;
    press["at"] = 14.5;
    press["for"] = 4;
    const json steps = json::array({{{"at", 0.5}, {"tap", "Canvas/StartPanel/StartButton"}},
                                    {{"at", 10.5}, {"key", "S"}, {"for", 4}},
                                    press});
    const json report = play({.scene = "7",
                              .seconds = 20,
                              .script = steps.dump(),
                              .watch = {"Canvas/LevelComplete", "Canvas/LevelFailed", "Motorbike",
                                        e2e::kFailReason},
                              .assets = assets});
    e2e::expect_level_failed(report, 7);
    EXPECT_EQ(e2e::failed_because(report), "Your vehicle was totalled");
    // Against the fence, whose face is at z -99, with the bike's tail 1 m behind its centre.
    EXPECT_NEAR(watched(report, "Motorbike")["position"][2].get<float>(), -98, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Controls, TotalledBike,
                         testing::Values(Throttle{"Key", {{"key", "W"}}},
                                         Throttle{"Pedal",
                                                  {{"hold", "Canvas/InGameUI/BikeControls/Throttle"}}}),
                         testing_support::case_name);

}  // namespace
