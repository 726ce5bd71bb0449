// Level 7 won and then a customer run over before the result comes up, played through the binary:
// the drop bay is moved round the motorbike's start and a waiting customer stands just ahead of
// it, so the bike parked there wins the level and, ridden off at once, knocks the customer down
// in the two seconds before the complete panel. The win stands: its panel, its pay-out, nothing
// on screen that says the level was lost.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/play_run.h"
#include "tests/e2e/run_report.h"
#include "tests/e2e/test_assets.h"

namespace {

using e2e::json;
using e2e::watched;
using e2e::watched_active;

constexpr const char* kKilledSplash = "Canvas/InGameUI/Status/Killed";
constexpr const char* kHitPoints = "Canvas/InGameUI/Status/HP";

class CustomerAfterTheWin : public e2e::PlayTest {};

TEST_F(CustomerAfterTheWin, TheCompletePanelAndItsPayOutStand) {
    const auto assets = e2e::game_assets_with(dir_ / "assets", "7", [](json& scene) {
        for (auto& object : scene["objects"]) {
            const std::string id = object.value("id", "");
            // The bay round the bike where it starts: 10 m wide, 7 m long.
            if (id == "drop") {
                object["active"] = true;
                object["transform"]["position"] = json::array({0, 0.5, -85});
            }
            // 4 m ahead of the bike, in its path.
            if (id == "waiting") object["transform"]["position"] = json::array({0, 0, -81});
        }
    });
    // The start is tapped at 0.5 s; the first start of a process runs the control tutorial, which
    // holds time still until about 10 s. Half a second of play before it and three and a half
    // after fill the bay's gauge at about 13.3 s. Opened at 14 s, the throttle reaches the
    // customer at about 14.5 s; the complete panel comes at about 15.3 s and freezes the level.
    const json steps = json::array({{{"at", 0.5}, {"tap", "Canvas/StartPanel/StartButton"}},
                                    {{"at", 14.0}, {"key", "W"}, {"for", 3}}});
    const json report = play({.scene = "7",
                              .seconds = 19,
                              .script = steps.dump(),
                              .watch = {"Canvas/LevelComplete", "Canvas/LevelFailed", kKilledSplash, kHitPoints},
                              .assets = assets});
    // The customer was struck: the contact cost the bike its 5 hit points, as the HUD said
    // before the panel came up and hid it.
    EXPECT_FALSE(watched_active(report, kHitPoints));
    const json struck = play({.scene = "7", .seconds = 15.1, .script = steps.dump(), .watch = {kHitPoints},
                              .assets = assets});
    EXPECT_EQ(watched(struck, kHitPoints).value("text", ""), "HP: 195");
    e2e::expect_level_won(report, 7);
    EXPECT_FALSE(watched_active(report, kKilledSplash)) << "the screen says the level was lost";
    EXPECT_FALSE(e2e::has_event(report, "analytics", "LevelProgression", "Failed", "Level7"));
    EXPECT_EQ(report["time_scale"], 0);
}

}  // namespace
