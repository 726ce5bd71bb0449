/*
 * Drives two event sinks that write through one shared recorder, and checks what reaches the file,
 * what stays in memory and what is logged. Time comes from a variable the tests set, so the
 * expected lines can be compared in full. An event goes from a sink to the recorder, which appends
 * it to the file and keeps it in a bounded list. The later tests follow the dependency check,
 * which runs in the background and reports only when the game thread pumps the service.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/services/analytics_recorder.h"
#include "platform/services/analytics_service.h"
#include "platform/services/engine_analytics.h"
#include "tests/support/scratch_dir.h"

namespace {

using platform::AnalyticsRecorder;
using platform::AnalyticsService;
using platform::EngineAnalytics;

// Returns the lines without their newlines. A file that cannot be opened gives an empty list, not
// an error.
std::vector<std::string> read_lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Both sinks over one recorder on a hand-driven clock, writing into a scratch data folder (or
// into `data_dir` when a test points it somewhere else).
class AnalyticsTest : public ::testing::Test {
  protected:
    // Starts a run on the given folder, and can be called again within a test to act as the next
    // run. The sinks refer to the recorder, so they are released before it is replaced.
    void open(std::filesystem::path data_dir) {
        analytics.reset();
        engine.reset();
        // The clock reads `now` through the fixture at each call, so a test can change the time
        // after opening. The new recorder is built before the assignment destroys the old one.
        recorder =
            std::make_unique<AnalyticsRecorder>(std::move(data_dir), log, [this] { return now; });
        analytics = std::make_unique<AnalyticsService>(*recorder);
        engine = std::make_unique<EngineAnalytics>(*recorder);
    }
    void SetUp() override { open(scratch.path() / "data"); }

    // Members are destroyed in reverse order: the sinks go before the recorder they refer to, and
    // the recorder before the log and the scratch folder.
    testing_support::ScratchDir scratch;
    platform::Log log;
    double now = 0;
    std::unique_ptr<AnalyticsRecorder> recorder;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<EngineAnalytics> engine;
};

TEST_F(AnalyticsTest, BothSinksAppendExactJsonLinesInSendingOrder) {
    now = 1.5;
    analytics->log_event("MainMenuEvents", "ButtonClicked", "Rate");
    engine->custom_event("MainmenuRateClicked");
    now = 2.25;
    // Passing kNoEventData differs from passing nothing: this event is written with "data":null
    // and marked no_data, while the one above has no data key at all.
    engine->custom_event("TransportButtonClicked", platform::kNoEventData);
    analytics->log_event("Quote\"d", "back\\slash", "Level12");
    const std::vector<std::string> expected = {
        R"({"time":1.5,"sink":"analytics","name":"MainMenuEvents","parameter":"ButtonClicked","value":"Rate"})",
        R"({"time":1.5,"sink":"engine","name":"MainmenuRateClicked"})",
        R"({"time":2.25,"sink":"engine","name":"TransportButtonClicked","data":null})",
        R"({"time":2.25,"sink":"analytics","name":"Quote\"d","parameter":"back\\slash","value":"Level12"})",
    };
    EXPECT_EQ(read_lines(recorder->file_path()), expected);  // flushed at once, before any close

    const auto recent = recorder->recent();
    ASSERT_EQ(recent.size(), 4u);
    EXPECT_EQ(recent[1].name, "MainmenuRateClicked");
    EXPECT_FALSE(recent[1].no_data);
    EXPECT_TRUE(recent[2].no_data);
    // The JSON view of the memory is the same objects as in the file, joined into one array.
    EXPECT_EQ(recorder->to_json().dump(),
              "[" + expected[0] + "," + expected[1] + "," + expected[2] + "," + expected[3] + "]");
}

TEST_F(AnalyticsTest, ALaterRunAppendsToTheFile) {
    engine->custom_event("Mainmenu Started");
    // The same folder again, with a new recorder whose memory starts empty.
    open(scratch.path() / "data");
    engine->custom_event("LevelComplete12");
    const auto lines = read_lines(recorder->file_path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Mainmenu Started"), std::string::npos);
    EXPECT_NE(lines[1].find("LevelComplete12"), std::string::npos);
    EXPECT_EQ(recorder->recent().size(), 1u);  // memory holds this run only
}

TEST_F(AnalyticsTest, MemoryKeepsTheMostRecentEvents) {
    // Five events too many: 0 to 4 fall out of memory, so the oldest kept is 5 and the newest is
    // kKeep + 4. The limit does not touch the file, which has them all.
    for (std::size_t i = 0; i < AnalyticsRecorder::kKeep + 5; ++i)
        engine->custom_event("MainMenu:LoadLevel" + std::to_string(i));
    const auto recent = recorder->recent();
    ASSERT_EQ(recent.size(), AnalyticsRecorder::kKeep);
    EXPECT_EQ(recent.front().name, "MainMenu:LoadLevel5");
    EXPECT_EQ(recent.back().name,
              "MainMenu:LoadLevel" + std::to_string(AnalyticsRecorder::kKeep + 4));
    EXPECT_EQ(read_lines(recorder->file_path()).size(), AnalyticsRecorder::kKeep + 5);
}

TEST_F(AnalyticsTest, AnUnwritableDataFolderIsReportedOnceAndEventsStayInMemory) {
    // A regular file stands where a parent folder is needed, so the data folder cannot be created.
    std::ofstream(scratch.path() / "plain-file") << "not a folder";
    open(scratch.path() / "plain-file" / "data");
    analytics->log_event("LevelProgression", "Started", "Level1");
    engine->custom_event("Mainmenu Started");
    analytics->log_event("LevelProgression", "Pause", "Level1");
    const auto errors = log.lines(platform::LogLevel::Error);
    // Three events fail to be written, but only the first failure is logged.
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 tests for a prefix; the system's own reason may follow and differs
    // between platforms.
    EXPECT_EQ(errors[0].rfind(
                  "analytics: [" + recorder->file_path().string() + "] cannot write events: ", 0),
              0u)
        << errors[0];
    EXPECT_EQ(recorder->recent().size(), 3u);
}

TEST_F(AnalyticsTest, DependencyCheckReportsAvailableOnTheGameThreadOnlyInPump) {
    std::vector<std::string> statuses;
    std::thread::id callback_thread;
    // The callback records its thread as well, to show that it runs on the thread that pumps and
    // not on the one that did the check.
    analytics->check_and_fix_dependencies_async([&](const std::string& status) {
        statuses.push_back(status);
        callback_thread = std::this_thread::get_id();
    });
    analytics->wait_for_checks();
    EXPECT_TRUE(statuses.empty());  // finished, but not yet handed over
    // A check counts as running until its result has been handed over, not just until the work is
    // done.
    EXPECT_TRUE(analytics->checks_running());
    analytics->pump();
    EXPECT_EQ(statuses, std::vector<std::string>{"available"});
    EXPECT_EQ(callback_thread, std::this_thread::get_id());
    EXPECT_FALSE(analytics->checks_running());
    // A second pump finds nothing left to deliver, so the callback has run exactly once.
    analytics->pump();
    EXPECT_EQ(statuses.size(), 1u);

    // The check made the missing folder and left nothing behind in it.
    ASSERT_TRUE(std::filesystem::is_directory(recorder->data_dir()));
    EXPECT_TRUE(std::filesystem::is_empty(recorder->data_dir()));

    // A successful check does not initialise the service; asking for the default instance does.
    EXPECT_FALSE(analytics->is_initialised());
    analytics->default_instance();
    EXPECT_TRUE(analytics->is_initialised());
}

TEST_F(AnalyticsTest, DependencyCheckReportsUnavailableWhenTheDataFolderCannotBeWritten) {
    // A folder below a regular file cannot exist, even for root.
    std::ofstream(scratch.path() / "plain-file") << "not a folder";
    const auto data_dir = scratch.path() / "plain-file" / "data";
    open(data_dir);
    std::vector<std::string> statuses;
    analytics->check_and_fix_dependencies_async(
        [&](const std::string& status) { statuses.push_back(status); });
    // Waiting first makes the single pump enough: the result is ready by then.
    analytics->wait_for_checks();
    analytics->pump();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(
        statuses[0].rfind(
            "unavailable: analytics data folder " + data_dir.string() + " is not writable: ", 0),
        0u)
        << statuses[0];
    EXPECT_FALSE(analytics->is_initialised());
}

TEST_F(AnalyticsTest, AServiceDestroyedDuringACheckWaitsForItAndDropsTheCallback) {
    bool called = false;
    analytics->check_and_fix_dependencies_async([&](const std::string&) { called = true; });
    // The check may be finished or still going at this point. No pump has run, so the callback had
    // no turn, and it must not run later because it refers to a local of this test.
    analytics.reset();
    EXPECT_FALSE(called);
}

}  // namespace
