// The window, seen rather than assumed: the game opens on an authored scene (ground, a car, a HUD
// with text and buttons), a click pushed through SDL's event queue lands on the start button, and
// the last frame is saved as a PNG under the build folder for a person to look at. Each test runs in
// a scratch folder of its own, so the same test run twice at once never shares data or reports.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "tests/app/binary_run.h"
#include "tests/desktop/window_run.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using desktop_testing::no_window_reason;
using desktop_testing::keep_for_a_person;
using desktop_testing::run_window;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

Picture read_png(const fs::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return {};
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

// Window pixels, from the top left, of a box on the 960 × 640 screen.
struct Box {
    int x, y, width, height;
};

// Pixels of the box whose colour is within `tolerance` of `rgb` on every channel.
int count_near(const Picture& p, const Box& b, const int (&rgb)[3], int tolerance) {
    int n = 0;
    for (int y = b.y; y < b.y + b.height; ++y)
        for (int x = b.x; x < b.x + b.width; ++x) {
            const unsigned char* c = p.at(x, y);
            if (std::abs(c[0] - rgb[0]) <= tolerance && std::abs(c[1] - rgb[1]) <= tolerance &&
                std::abs(c[2] - rgb[2]) <= tolerance)
                ++n;
        }
    return n;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = no_window_reason()) GTEST_SKIP() << *why;
    }

    // Runs the test scene for `frames` frames with the clicks of TOLVANEER_CLICKS; the report and
    // the screenshot land in the scratch folder under `name`, and the screenshot is kept for a
    // person to look at.
    // `quality` is the saved graphics choice, if any.
    nlohmann::json run(const std::string& name, const std::string& clicks, int frames,
                       std::optional<int> quality = {}, const std::vector<std::string>& more = {}) {
        report_ = dir_ / (name + ".json");
        screenshot_ = dir_ / (name + ".png");
        // Each run starts from a first run of its own.
        const fs::path data = dir_ / ("data-" + name);
        if (quality) {
            platform::Log log;
            platform::Preferences(data, log).set_int("Graphics", *quality);
        }
        std::vector<std::string> args{"--scene", scene_, "--assets", TOLVANEER_TEST_DIR "/assets",
                                      "--data-dir", data.string(), "--frames", std::to_string(frames), "--report",
                                      report_.string(), "--screenshot", screenshot_.string()};
        args.insert(args.end(), more.begin(), more.end());
        const auto result = run_window(args, {{"TOLVANEER_CLICKS", clicks}, {"SDL_AUDIODRIVER", "dummy"}});
        if (result.err.find("this build has no window") != std::string::npos) {
            skipped_ = true;
            return {};
        }
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err.find("running headless"), std::string::npos)
            << "the window did not open: " << result.err;
        if (fs::exists(screenshot_)) keep_for_a_person(screenshot_);
        std::ifstream in(report_);
        return nlohmann::json::parse(in, nullptr, false);
    }

    const testing_support::ScratchDir scratch_;
    const fs::path dir_ = scratch_.path();
    fs::path report_, screenshot_;
    std::string scene_ = "desktop_window";
    bool skipped_ = false;
};

TEST_F(WindowTest, ClickThroughSdlRunsTheButtonsOperationAndTheFrameShowsTheScene) {
    // The start button sits 170 units below the centre of the 960 × 640 canvas: window (480, 490).
    const nlohmann::json report = run("click", "20:480:490", 60);
    if (skipped_) GTEST_SKIP() << "this build has no window";
    ASSERT_TRUE(report.is_object()) << "no report at " << report_;
    EXPECT_EQ(report["ended_by"], "frames");
    // The button gives 1000 coins and starts the level, which unfreezes the game.
    EXPECT_EQ(report["preferences"].value("GetCoins", 0), 1000) << report["preferences"].dump();
    EXPECT_EQ(report["time_scale"], 1.0);
    for (const auto& line : report["log"]) EXPECT_NE(line["level"], "error") << line["text"];

    const Picture p = read_png(screenshot_);
    ASSERT_EQ(p.width, 960) << "no screenshot at " << screenshot_;
    ASSERT_EQ(p.height, 640);
    std::set<uint32_t> colours;
    for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        colours.insert(uint32_t{p.rgb[i]} << 16 | uint32_t{p.rgb[i + 1]} << 8 | p.rgb[i + 2]);
    EXPECT_GT(colours.size(), 200u) << "the picture is nearly blank";

    // "COINS" in yellow on the dark top bar; the same box of sky to its right has no such pixel.
    const int yellow[3] = {255, 217, 51};
    const Box label{30, 20, 120, 56}, sky{420, 20, 120, 56};
    EXPECT_GT(count_near(p, label, yellow, 40), 150) << "no HUD text drawn in its rect";
    EXPECT_EQ(count_near(p, sky, yellow, 40), 0);
    // The ground is below the horizon, the sky above, and the red car in the middle.
    const int red_car[3] = {200, 25, 20};
    EXPECT_GT(count_near(p, {380, 280, 200, 140}, red_car, 70), 500) << "the car is not drawn";
}

TEST_F(WindowTest, ClickBesideTheButtonRunsNothing) {
    const nlohmann::json report = run("miss", "20:150:490", 30);
    if (skipped_) GTEST_SKIP() << "this build has no window";
    ASSERT_TRUE(report.is_object()) << "no report at " << report_;
    EXPECT_FALSE(report["preferences"].contains("GetCoins")) << report["preferences"].dump();
    EXPECT_EQ(report["time_scale"], 0.0);
}

TEST_F(WindowTest, TheQualityChoiceSwitchesShadowsAndSmoothEdges) {
    run("high", "20:480:490", 40, 1);
    if (skipped_) GTEST_SKIP() << "this build has no window";
    const Picture high = read_png(screenshot_);
    run("low", "20:480:490", 40, 0);
    const Picture low = read_png(screenshot_);
    ASSERT_EQ(high.width, 960);
    ASSERT_EQ(low.width, 960);
    // At high quality the car throws a shadow on the ground: pixels there are clearly darker than
    // the same pixels at low. Anti-aliased edges add colours that neither side of an edge has.
    int shadowed = 0;
    std::set<uint32_t> high_colours, low_colours;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 960; ++x) {
            const unsigned char* h = high.at(x, y);
            const unsigned char* l = low.at(x, y);
            if (h[0] + h[1] + h[2] + 60 < l[0] + l[1] + l[2]) ++shadowed;
            high_colours.insert(uint32_t{h[0]} << 16 | uint32_t{h[1]} << 8 | h[2]);
            low_colours.insert(uint32_t{l[0]} << 16 | uint32_t{l[1]} << 8 | l[2]);
        }
    EXPECT_GT(shadowed, 800) << "no shadow at high quality";
    EXPECT_GT(high_colours.size(), low_colours.size()) << "no smoothed edges at high quality";
}

// A radar of a HUD is drawn with its HUD, not over every canvas: under the HUD's own children (an
// overlay over the HUD covers the half of a radar it lies over), a panel drawn after the HUD covers
// the half of the radar it lies over, and a radar whose HUD is hidden is not drawn at all.
TEST_F(WindowTest, AHudsRadarIsUnderItsHudsChildrenAndALaterPanelAndHiddenWithItsHud) {
    scene_ = "desktop_gui_owner";
    const nlohmann::json report = run("gui-owner", "", 10);
    if (skipped_) GTEST_SKIP() << "this build has no window";
    ASSERT_TRUE(report.is_object()) << "no report at " << report_;
    for (const auto& line : report["log"]) EXPECT_NE(line["level"], "error") << line["text"];
    const Picture p = read_png(screenshot_);
    ASSERT_EQ(p.width, 960) << "no screenshot at " << screenshot_;
    // The magenta radar spans x 380 to 580; the blue panel the screen's left half, to x 480.
    const int magenta[3] = {255, 0, 255}, blue[3] = {0, 0, 255}, yellow[3] = {255, 255, 0};
    const Box under_panel{390, 230, 80, 180}, beside_panel{490, 230, 80, 180};
    EXPECT_EQ(count_near(p, under_panel, blue, 10), 80 * 180) << "the radar shows over the panel";
    EXPECT_EQ(count_near(p, beside_panel, magenta, 10), 80 * 180) << "the radar is not drawn";
    // The yellow radar of the hidden HUD would span x 700 to 900, y 20 to 220.
    EXPECT_EQ(count_near(p, {700, 20, 200, 200}, yellow, 60), 0) << "a hidden HUD's radar is drawn";
    // The cyan radar spans x 700 to 900, y 420 to 620; the HUD's green overlay its left half.
    const int cyan[3] = {0, 255, 255}, green[3] = {0, 255, 0};
    const Box under_overlay{710, 430, 80, 180}, beside_overlay{810, 430, 80, 180};
    EXPECT_EQ(count_near(p, under_overlay, green, 10), 80 * 180) << "the radar shows over its HUD's overlay";
    EXPECT_EQ(count_near(p, beside_overlay, cyan, 10), 80 * 180) << "the radar under the overlay is not drawn";
}

// A car driving past at 50 m/s with the camera behind it: within a second the camera has left the
// sun's view it started in several times over, and the car's shadow still lies on the ground beside
// it (the moving car is drawn into the shadow map over the kept depth of the still things).
TEST_F(WindowTest, AMovingCarKeepsItsShadowAsTheViewMovesOn) {
    scene_ = "desktop_moving_shadow";
    const nlohmann::json report = run("moving-high", "", 120, 1, {"--watch", "Rig/Car"});
    if (skipped_) GTEST_SKIP() << "this build has no window";
    const Picture high = read_png(screenshot_);
    run("moving-low", "", 120, 0);
    const Picture low = read_png(screenshot_);
    ASSERT_EQ(high.width, 960);
    ASSERT_EQ(low.width, 960);
    ASSERT_TRUE(report.is_object()) << "no report at " << report_;
    const float travelled = report["watch"][0]["position"][2].get<float>() + 500;
    EXPECT_GT(travelled, 20) << "the car hardly moved: the sun's view may not have moved on";
    // The car stands in the middle of the picture; its shadow falls towards the camera, on the
    // ground below and to the right of it.
    int shadowed = 0;
    for (int y = 360; y < 520; ++y)
        for (int x = 340; x < 660; ++x) {
            const unsigned char* h = high.at(x, y);
            const unsigned char* l = low.at(x, y);
            if (h[0] + h[1] + h[2] + 60 < l[0] + l[1] + l[2]) ++shadowed;
        }
    EXPECT_GT(shadowed, 3000) << "no shadow under the moving car";
}

// A play in the window, real mouse clicks and a script's keys on the wall clock, written down with
// --record and replayed headless on the virtual clock, ends the same: the same scene, progress,
// analytics and ad calls, their times aside.
TEST_F(WindowTest, ARecordedWindowPlayReplaysHeadlessToTheSameRun) {
    const fs::path script = dir_ / "record-input.json", recording = dir_ / "record-steps.json";
    {
        std::ofstream out(script);
        out << R"([{"frame": 30, "key": "Space", "for": 0.2}, {"frame": 40, "hold_axis": "Horizontal", "value": 0.5, "for": 0.1}])";
    }
    const nlohmann::json window = run("record", "20:480:490", 60, {}, {"--script", script.string(), "--record", recording.string()});
    if (skipped_) GTEST_SKIP() << "this build has no window";
    ASSERT_TRUE(window.is_object()) << "no report at " << report_;
    std::ifstream in(recording);
    const nlohmann::json steps = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(steps.is_array()) << "no recording at " << recording;
    ASSERT_GE(steps.size(), 3u) << steps.dump();
    EXPECT_EQ(steps[0].value("tap", ""), "HUD/StartButton") << "the mouse click, by the path of what it pressed";

    const fs::path data = dir_ / "data-replay", replay_report = dir_ / "replay.json";
    const app_testing::BinaryRun replay = app_testing::run_tolvaneer(
        {"--headless", "--scene", "desktop_window", "--assets", TOLVANEER_TEST_DIR "/assets", "--data-dir",
         data.string(), "--seconds", nlohmann::json(window["real_time"]).dump(), "--script", recording.string(),
         "--report", replay_report.string()});
    ASSERT_EQ(replay.exit_code, 0) << replay.err;
    std::ifstream rin(replay_report);
    const nlohmann::json headless = nlohmann::json::parse(rin, nullptr, false);
    const auto untimed = [](nlohmann::json records) {
        for (auto& r : records) r.erase("time");
        return records;
    };
    EXPECT_EQ(headless["scene"], window["scene"]);
    EXPECT_EQ(headless["preferences"], window["preferences"]);
    EXPECT_EQ(headless["time_scale"], window["time_scale"]);
    EXPECT_EQ(untimed(headless["analytics"]), untimed(window["analytics"]));
    EXPECT_EQ(untimed(headless["ads"]), untimed(window["ads"]));
    EXPECT_EQ(window["preferences"].value("GetCoins", 0), 1000) << "the click itself took effect";
}

}  // namespace

