/*
 * Turns one run of the binary into a JSON report and answers questions about it. run_for_report
 * produces the report, and the other functions only read it, most of them through watched or
 * has_event. Absent entries read as defaults, and problems are recorded as non-fatal test
 * failures, so a test carries on and shows its other mismatches too.
 */
#include "tests/e2e/run_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/app/binary_run.h"

namespace e2e {

json run_for_report(std::vector<std::string> args, const std::filesystem::path& file) {
    // Without this, a run that died before writing would be judged by the old file.
    std::filesystem::remove(file);  // a report left by an earlier run never stands in for this one
    args.push_back("--report");
    args.push_back(file.string());
    const auto run = app_testing::run_tolvaneer(args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::ifstream in(file);
    // With exceptions off, a missing, empty or broken file gives a discarded value, which the
    // check below turns into a failure that quotes the run's error output.
    json report = json::parse(in, nullptr, false);
    if (report.is_discarded() || !report.is_object()) {
        ADD_FAILURE() << "no report: " << run.err;
        return json::object();
    }
    return report;
}

json watched(const json& report, std::string_view path) {
    for (const auto& w : report.value("watch", json::array()))
        if (w.value("path", "") == path) return w;
    ADD_FAILURE() << "not watched: " << path;
    return json::object();
}

// An unwatched path gives false but also fails the test inside watched, so EXPECT_FALSE cannot
// pass on a mistyped path.
bool watched_active(const json& report, std::string_view path) { return watched(report, path).value("active", false); }

std::string failed_because(const json& report) { return watched(report, kFailReason).value("text", ""); }

bool has_event(const json& report, std::string_view sink, std::string_view name, std::string_view parameter,
               std::string_view value) {
    // Parameter and value are compared for the "analytics" sink alone; for any other sink they are
    // ignored.
    for (const auto& e : report.value("analytics", json::array()))
        if (e.value("sink", "") == sink && e.value("name", "") == name &&
            (sink != "analytics" || (e.value("parameter", "") == parameter && e.value("value", "") == value)))
            return true;
    return false;
}

int logged(const json& report, std::string_view text) {
    int n = 0;
    for (const auto& line : report.value("log", json::array())) n += line.value("text", "") == text;
    return n;
}

// Level 1 must leave LevelsUnlocked at 2. This does not suit a level whose win unlocks nothing
// further, such as level 9 with nine already open.
void expect_level_won(const json& report, int level, int coins) {
    const std::string n = std::to_string(level);
    SCOPED_TRACE("level " + n + " won");
    EXPECT_TRUE(watched_active(report, "Canvas/LevelComplete"));
    EXPECT_FALSE(watched_active(report, "Canvas/LevelFailed"));
    const json& prefs = report["preferences"];
    EXPECT_EQ(prefs.value("GetCoins", 0), coins);
    EXPECT_EQ(prefs.value("completed" + n, 0), 1);
    EXPECT_EQ(prefs.value("LevelsUnlocked", 0), level + 1);
    EXPECT_TRUE(has_event(report, "analytics", "LevelProgression", "Complete", "Level" + n));
    EXPECT_TRUE(has_event(report, "engine", "LevelComplete" + n));
}

void expect_level_failed(const json& report, int level) {
    const std::string n = std::to_string(level);
    SCOPED_TRACE("level " + n + " lost");
    EXPECT_TRUE(watched_active(report, "Canvas/LevelFailed"));
    EXPECT_FALSE(watched_active(report, "Canvas/LevelComplete"));
    const json& prefs = report["preferences"];
    // Tests for the key's absence, not for zero, so a save that already held coins, or a coin
    // picked up before the loss, fails here.
    EXPECT_FALSE(prefs.contains("GetCoins"));
    EXPECT_FALSE(prefs.contains("completed" + n));
    EXPECT_FALSE(prefs.contains("LevelsUnlocked"));
    EXPECT_TRUE(has_event(report, "analytics", "LevelProgression", "Failed", "Level" + n));
    EXPECT_TRUE(has_event(report, "engine", "LevelFailed" + n));
}

void expect_clean_log(const json& report) {
    for (const auto& line : report.value("log", json::array())) EXPECT_NE(line.value("level", ""), "error") << line;
}

// Any result other than "done", or none, fails, and the step is printed to show which one it was.
void expect_script_done(const json& report) {
    for (const auto& step : report.value("script", json::array())) EXPECT_EQ(step.value("result", ""), "done") << step;
}

}  // namespace e2e
