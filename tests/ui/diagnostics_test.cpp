// The developer aids: the frame-rate readout on scaled time, and numbered screenshots whose
// counter survives restarts.
#include <gtest/gtest.h>

#include "core/saved_state.h"
#include "platform/engine_services.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/text.h"
#include "tests/app/binary_run.h"
#include "tests/support/test_world.h"
#include "ui/capture_screen.h"
#include "ui/mobile_utils_script.h"

namespace game {
namespace {

using testing_support::TestWorld;

// Runs the two developer aids in worlds whose time and keys the tests control. The readout is fed
// frames of known length and its text compared after each stretch, where every stretch builds on
// the time left by the one before. The screenshot test plays two runs in a row over one data
// folder and compares the file names asked of the device.
TEST(MobileUtilsScript, ReadsTheFrameRateAndStandsStillWhilePaused) {
    TestWorld world;
    platform::GameObject& readout = world.create_object("FPS");
    auto& text = readout.add_component<platform::Text>();
    readout.add_component<MobileUtilsScript>();
    world.step();
    constexpr double kFrame = 1.0 / 30;
    // A little over a second, so that a readout has surely happened.
    world.step_seconds(1.05, kFrame);
    EXPECT_EQ(text.text, "FPS: 30");
    // About 5 slow frames and then 15 quick ones fill the second up to the next readout: 20
    // frames, so "FPS: 20".
    world.step_seconds(0.5, 1.0 / 10);  // a slow half second: the next readout falls
    world.step_seconds(0.6, kFrame);
    EXPECT_EQ(text.text, "FPS: 20");

    // The readout waits on scaled time, so three seconds of frames at scale 0 leave the old text
    // standing.
    world.set_time_scale(0);
    world.step_seconds(3, kFrame);
    EXPECT_EQ(text.text, "FPS: 20");
    // The first readout after the pause averages over the pause too.
    world.set_time_scale(1);
    // The paused frames also ran at 30 a second, so taking them in with their real time keeps the
    // average at 30.
    world.step_seconds(1.05, kFrame);
    EXPECT_EQ(text.text, "FPS: 30");
}

class CaptureScreenTest : public app_testing::TempDirTest {};

TEST_F(CaptureScreenTest, EachPressSavesTheNextNumberedFileAndALaterRunGoesOn) {
    // Each call plays one run: a new world over the same data folder, as after a restart.
    const auto press_times = [&](int presses) {
        TestWorld world(platform::WorldConfig{.data_dir = dir_ / "data"});
        world.create_object("Capture").add_component<CaptureScreen>();
        world.step();
        for (int i = 0; i < presses; ++i) {
            world.system<platform::Input>().press_key(CaptureScreen::kKey);
            world.step();
            // The key goes up for a frame, so the next round counts as a new press and not as one
            // long hold.
            world.system<platform::Input>().release_key(CaptureScreen::kKey);
            world.step();
        }
        world.system<platform::Input>().press_key(platform::Key::K);  // not the screenshot key
        world.step();
        std::vector<std::string> names;
        for (const auto& shot : world.system<platform::Services>().device().screenshot_requests())
            names.push_back(shot.filename);
        return names;
    };
    EXPECT_EQ(press_times(3),
              (std::vector<std::string>{"Screenshot1.png", "Screenshot2.png", "Screenshot3.png"}));
    // The list belongs to the new world's device and starts empty, while the number goes on from 3
    // to 4.
    EXPECT_EQ(press_times(1), std::vector<std::string>{"Screenshot4.png"});
}

}  // namespace
}  // namespace game
