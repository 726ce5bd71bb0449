// Whole runs of the built binary on small authored scenes (tests/e2e/assets): the report it writes,
// a script that taps buttons, holds an axis and presses keys, how a run ends, and that a run is
// the same every time.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using app_testing::BinaryRun;
using app_testing::run_tolvaneer;
using nlohmann::json;
using ::testing::HasSubstr;

const std::string kAssets = TOLVANEER_TEST_DIR "/e2e/assets";

// A car in runner_controls drives on "Vertical"; the ad panel's buttons call the ad facade.
const char* const kControlsScript = R"([
  {"at": 0.5, "hold_axis": "Vertical", "value": 1, "for": 3},
  {"at": 2, "tap": "Canvas/AdPanel/InterstitialButton"},
  {"at": 2.5, "close_interstitial": true},
  {"frame": 181, "tap": "Canvas/AdPanel/RewardedButton"},
  {"at": 4, "key": "K", "for": 0.5},
  {"at": 4.5, "back": true},
  {"at": 4.5, "swipe": "Left"}
])";

class HeadlessRun : public app_testing::TempDirTest {
protected:
    BinaryRun run(std::vector<std::string> args) {
        std::vector<std::string> all{"--headless", "--assets", kAssets, "--data-dir", (dir_ / "data").string(),
                                     "--report", report_path().string()};
        all.insert(all.end(), args.begin(), args.end());
        return run_tolvaneer(all);
    }
    fs::path report_path() const { return dir_ / "r.json"; }
    json report() const {
        std::ifstream in(report_path());
        return json::parse(in);
    }
    // The ad service's record as "name placement" lines.
    static std::vector<std::string> ad_calls(const json& r) {
        std::vector<std::string> out;
        for (const json& c : r["ads"])
            out.push_back(c["name"].get<std::string>() + (c.contains("placement") ? " " + c["placement"].dump() : ""));
        return out;
    }
};

TEST_F(HeadlessRun, FiveSecondsFromBuildIndexZeroWritesTheReport) {
    const BinaryRun r = run({"--seconds", "5", "--watch", "Crate", "--watch", "Canvas/Missing"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const json j = report();
    EXPECT_EQ(j["game"]["name"], "Tolvaneer");
    EXPECT_EQ(j["ended_by"], "seconds");
    EXPECT_EQ(j["exit_code"], 0);
    EXPECT_EQ(j["scene"], json({{"name", "runner_basic"}, {"index", 0}}));
    EXPECT_EQ(j["frames"], 300);
    EXPECT_NEAR(j["real_time"].get<double>(), 5.0, 1e-9);
    EXPECT_NEAR(j["game_time"].get<double>(), 5.0, 1e-9);
    EXPECT_EQ(j["time_scale"], 1.0);
    EXPECT_EQ(j["seed"], 0);
    EXPECT_TRUE(j["preferences"].is_object());
    EXPECT_EQ(j["network_reachable"], true);
    for (const char* list : {"analytics", "ads", "toasts", "urls", "screenshots", "script", "log"})
        EXPECT_TRUE(j[list].is_array()) << list;
    // The crate dropped from 3 m and came to rest on the ground: physics ran all five seconds.
    ASSERT_EQ(j["watch"].size(), 2u);
    EXPECT_EQ(j["watch"][0]["active"], true);
    EXPECT_NEAR(j["watch"][0]["position"][1].get<double>(), 0.5, 0.05);
    EXPECT_EQ(j["watch"][1], json({{"path", "Canvas/Missing"}, {"active", false}}));
}

TEST_F(HeadlessRun, ScriptTapsButtonsHoldsAnAxisAndPressesKeys) {
    const fs::path script = write_file("script.json", kControlsScript);
    const BinaryRun r = run({"--scene", "runner_controls", "--seconds", "6", "--script", script.string(), "--watch", "Car"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const json j = report();
    EXPECT_EQ(j["scene"], json({{"name", "runner_controls"}, {"index", 1}}));

    ASSERT_EQ(j["script"].size(), 7u);
    for (const json& step : j["script"]) EXPECT_EQ(step["result"], "done") << step.dump();
    EXPECT_EQ(j["script"][1]["frame"], 121) << "a step at 2 s runs in the frame that starts at 2 s";
    EXPECT_EQ(j["script"][3]["frame"], 181);

    // The interstitial button showed the main-menu interstitial, closing it reloaded one, and the
    // rewarded button showed the rewarded video.
    const std::vector<std::string> calls = ad_calls(j);
    using ::testing::IsSupersetOf;
    EXPECT_THAT(calls, IsSupersetOf({"show_interstitial 1", "close_interstitial 1", "event:interstitial_closed 1",
                                     "show_rewarded 15"}));
    for (const json& c : j["ads"]) {
        if (c["name"] == "show_interstitial") {
            EXPECT_NEAR(c["time"].get<double>(), 2.0, 0.02);
        }
    }

    // Three seconds of full throttle moved the car well down the road.
    ASSERT_EQ(j["watch"][0]["active"], true);
    EXPECT_GT(j["watch"][0]["position"][2].get<double>(), 20.0);
}

TEST_F(HeadlessRun, ScriptHoldsAnOnScreenPedalForItsSecondsAndLetsGo) {
    // The gas pedal works "Vertical" while held: a second of it, then the car coasts to a stop;
    // a hold of something that is not there fails its step and the run, nothing else.
    const fs::path script = write_file("script.json", R"([
      {"at": 0.5, "hold": "Canvas/Gas", "for": 1},
      {"at": 1, "hold": "Canvas/Brake", "for": 1}
    ])");
    const BinaryRun r = run({"--scene", "runner_controls", "--seconds", "10", "--script", script.string(), "--watch", "Car"});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    const json j = report();
    EXPECT_EQ(j["script"][0]["result"], "done");
    EXPECT_EQ(j["script"][1]["result"], "no active object at that path");
    const double travelled = j["watch"][0]["position"][2].get<double>();
    EXPECT_GT(travelled, 10.0);
    run({"--scene", "runner_controls", "--seconds", "12", "--script", script.string(), "--watch", "Car"});
    EXPECT_NEAR(report()["watch"][0]["position"][2].get<double>(), travelled, 0.05) << "at rest";
}

TEST_F(HeadlessRun, WithoutTheAxisTheCarStaysPut) {
    const BinaryRun r = run({"--scene", "runner_controls", "--seconds", "3", "--watch", "Car"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NEAR(report()["watch"][0]["position"][2].get<double>(), 0.0, 0.1);
}

TEST_F(HeadlessRun, QuitEndsTheRunAndTheReportIsStillWritten) {
    const fs::path script = write_file("script.json", R"([{"at": 1, "quit": true}])");
    const BinaryRun r = run({"--seconds", "5", "--script", script.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const json j = report();
    EXPECT_EQ(j["ended_by"], "quit");
    EXPECT_EQ(j["frames"], 61) << "the quit comes before frame 61 and ends the run after it";
}

TEST_F(HeadlessRun, FramesLimitTheRun) {
    ASSERT_EQ(run({"--frames", "7"}).exit_code, 0);
    EXPECT_EQ(report()["frames"], 7);
    EXPECT_EQ(report()["ended_by"], "frames");
}

TEST_F(HeadlessRun, AStepThatCannotBeCarriedOutFailsTheRunButNotTheReport) {
    const fs::path script = write_file("script.json", R"([{"at": 0.5, "tap": "Canvas/Nothing"}, {"at": 1, "tap": "Canvas/Title"}])");
    const BinaryRun r = run({"--seconds", "2", "--script", script.string()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_THAT(r.err, HasSubstr("2 script steps could not be carried out"));
    const json j = report();
    EXPECT_EQ(j["frames"], 120) << "the run goes on to its end";
    EXPECT_EQ(j["exit_code"], 1);
    EXPECT_EQ(j["script"][0]["result"], "no active object at that path");
    EXPECT_EQ(j["script"][1]["result"], "nothing there takes taps");
    bool logged = false;
    for (const json& line : j["log"])
        logged = logged || (line["level"] == "error" && line["text"] == "runner: [step 0] tap \"Canvas/Nothing\": no active object at that path");
    EXPECT_TRUE(logged) << j["log"].dump();
}

TEST_F(HeadlessRun, AStartSceneThatDoesNotLoadIsBadInput) {
    const BinaryRun r = run({"--scene", "no_such_scene", "--seconds", "1"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_THAT(r.err, HasSubstr("start scene \"no_such_scene\""));
    EXPECT_THAT(r.err, HasSubstr("scenes/no_such_scene.json"));
    EXPECT_EQ(report()["ended_by"], "start_scene_failed");
    EXPECT_EQ(report()["frames"], 1);
}

TEST_F(HeadlessRun, OfflineDeviceReportsNoNetwork) {
    ASSERT_EQ(run({"--frames", "1", "--offline"}).exit_code, 0);
    EXPECT_EQ(report()["network_reachable"], false);
}

// The virtual clock makes a run reproducible: the same command gives the same report.
TEST_F(HeadlessRun, TheSameRunGivesTheSameReport) {
    const fs::path script = write_file("script.json", kControlsScript);
    const std::vector<std::string> args{"--scene", "runner_controls", "--seconds", "5", "--seed", "7",
                                        "--script", script.string(), "--watch", "Car"};
    ASSERT_EQ(run(args).exit_code, 0);
    const json first = report();
    fs::remove_all(dir_ / "data");
    ASSERT_EQ(run(args).exit_code, 0);
    EXPECT_EQ(report(), first);
    EXPECT_EQ(first["seed"], 7);
}

}  // namespace
