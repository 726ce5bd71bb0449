// The steering choice of the menu's settings, through the binary: a first run steers by the
// on-screen buttons; choosing the drag in the settings is remembered, and the next level shows the
// drag zone in place of the steering buttons, the pedals still there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/play_run.h"

namespace {

using e2e::json;
using e2e::watched;
using e2e::watched_active;

// level_one passes these paths to the run as its watch list, and expect_controls looks up the same
// five, so a path changed here has to change there too.
const std::vector<std::string> kHud{
    "Canvas/InGameUI/Controls/Left", "Canvas/InGameUI/Controls/Right",
    "Canvas/InGameUI/Controls/Gas", "Canvas/InGameUI/Controls/Brake",
    "Canvas/InGameUI/Controls/DragZone"};

// One flag covers both steering buttons. The pedals have no flag because expect_controls wants
// them active in either mode.
struct Shown {
    bool buttons, drag;
};

void expect_controls(const json& level, Shown shown) {
    EXPECT_EQ(watched_active(level, "Canvas/InGameUI/Controls/Left"), shown.buttons);
    EXPECT_EQ(watched_active(level, "Canvas/InGameUI/Controls/Right"), shown.buttons);
    EXPECT_EQ(watched_active(level, "Canvas/InGameUI/Controls/DragZone"), shown.drag);
    EXPECT_TRUE(watched_active(level, "Canvas/InGameUI/Controls/Gas"));
    EXPECT_TRUE(watched_active(level, "Canvas/InGameUI/Controls/Brake"));
}

class SteeringChoiceRun : public e2e::PlayTest {
protected:
    json level_one() const {
        return play({.scene = "1",
                     .seconds = 2,
                     .script = R"([{"at": 0.5, "tap": "Canvas/StartPanel/StartButton"}])",
                     .watch = kHud});
    }
    // The choice is spliced unescaped into the last tap's path, so it must be the plain name of an
    // object directly under SettingsPanel: "DragButton" gives a tap on
    // "Canvas/SettingsPanel/DragButton" at 6.5 s.
    json settings(const std::string& choice) const {
        return play({.scene = "NewMainMenu",
                     .seconds = 7,
                     .script = R"([
                       {"at": 4.5, "tap": "Canvas/DailyRewardPanel/Window/Frame/CloseWindow"},
                       {"at": 5, "tap": "Canvas/MainMenuPanel/SettingsButton"},
                       {"at": 6.5, "tap": "Canvas/SettingsPanel/)" +
                               choice + R"("}])",
                     .watch = {"Canvas/SettingsPanel/SteeringLabel"}});
    }
};

TEST_F(SteeringChoiceRun, AFirstRunSteersByTheButtons) {
    const json level = level_one();
    // The key must be missing, not 0: the buttons are what the level shows when no choice has been
    // stored.
    EXPECT_FALSE(level["preferences"].contains("Controls"));
    expect_controls(level, {.buttons = true, .drag = false});
}

TEST_F(SteeringChoiceRun, TheDragChosenInTheSettingsIsRememberedAndTakenBack) {
    const json drag = settings("DragButton");
    // The fallback of -1 is neither stored value, so a missing key can't pass for the drag (1) or
    // the buttons (0).
    EXPECT_EQ(drag["preferences"].value("Controls", -1), 1);
    EXPECT_EQ(watched(drag, "Canvas/SettingsPanel/SteeringLabel").value("text", ""),
              "Steering: Drag");
    expect_controls(level_one(), {.buttons = false, .drag = true});

    // This run starts with the drag stored, so the 0 below has to be written over the earlier 1.
    const json buttons = settings("ButtonsButton");
    EXPECT_EQ(buttons["preferences"].value("Controls", -1), 0);
    EXPECT_EQ(watched(buttons, "Canvas/SettingsPanel/SteeringLabel").value("text", ""),
              "Steering: Buttons");
    expect_controls(level_one(), {.buttons = true, .drag = false});
}

}  // namespace
