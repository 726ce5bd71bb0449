// The binary's command line: every bad flag or value ends the program before anything runs, with
// exit code 2 and one line on stderr that names the problem.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "tests/app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using app_testing::BinaryRun;
using app_testing::run_tolvaneer;
using ::testing::HasSubstr;
using ::testing::StartsWith;

void expect_bad_input(const BinaryRun& run, const std::string& mentions) {
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_THAT(run.err, StartsWith("tolvaneer: "));
    EXPECT_THAT(run.err, HasSubstr(mentions));
    // Needed before the newline check: on an empty text find gives npos, and size() - 1 wraps
    // round to that same value, so the comparison would hold with no message at all.
    ASSERT_FALSE(run.err.empty());
    // The first newline must also be the last character, which rules out both a second line and a
    // missing line end.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(run.out, "");
}

struct BadArgs {
    std::vector<std::string> args;
    std::string mentions;
    // Googletest calls this to show the row in a failure.
    friend void PrintTo(const BadArgs& b, std::ostream* os) { *os << ::testing::PrintToString(b.args); }
};

class CommandLineErrors : public app_testing::TempDirTest, public ::testing::WithParamInterface<BadArgs> {};

TEST_P(CommandLineErrors, EndWithCodeTwoAndOneLine) {
    std::vector<std::string> args = headless_args(GetParam().args);
    // The table is built before a test has its folder, so its rows write "@tmp/" instead:
    // "@tmp/missing.json" loses its first five characters and becomes missing.json inside dir_.
    for (std::string& a : args)
        if (a.starts_with("@tmp/")) a = (dir_ / a.substr(5)).string();
    const BinaryRun run = run_tolvaneer(args);
    expect_bad_input(run, GetParam().mentions);
    // The row that asks for this report is the one with the missing script; a file here would mean
    // that the game had run.
    EXPECT_FALSE(fs::exists(dir_ / "r.json")) << "nothing may run before the arguments are good";
}

// headless_args puts a row's arguments last, so the lone "--seconds" really ends the command line
// without a value. Some numbers sit just outside a range: 4294967296 is 2^32, 9223372036854775808
// is 2^63, one above the largest signed 64-bit value, and -9223372036854775809 is one below the
// smallest. 1e999 is too large for a double.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineErrors,
    ::testing::Values(
        BadArgs{{"--bogus"}, "--bogus"}, BadArgs{{"--seconds"}, "--seconds"},
        BadArgs{{"--seconds", "-1"}, "--seconds"}, BadArgs{{"--seconds", "0"}, "--seconds"},
        BadArgs{{"--seconds", "soon"}, "--seconds"}, BadArgs{{"--seconds", "inf"}, "--seconds"},
        BadArgs{{"--frames", "0"}, "--frames"}, BadArgs{{"--frames", "2.5"}, "--frames"},
        BadArgs{{"--frames", "99999999999999999999"}, "--frames"},
        BadArgs{{"--frames", "9223372036854775808"}, "--frames"},
        BadArgs{{"--frames", "-9223372036854775809"}, "--frames"},
        BadArgs{{"--seconds", "1e999"}, "--seconds"},
        BadArgs{{"--seconds", "1", "--frames", "5"}, "excludes"},
        BadArgs{{"--seed", "-1"}, "--seed"}, BadArgs{{"--seed", "4294967296"}, "--seed"},
        BadArgs{{"--scene", ""}, "--scene"},
        BadArgs{{"--assets", "@tmp/no-such-folder"}, "no-such-folder"},
        BadArgs{{"--report", "@tmp/missing/r.json"}, "--report"},
        BadArgs{{"--script", "@tmp/missing.json", "--report", "@tmp/r.json"},
                "no such script file"}));

TEST(CommandLine, HelpAndVersionGoToStdoutAndSucceed) {
    const BinaryRun help = run_tolvaneer({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    for (const char* flag : {"--headless", "--scene", "--seconds", "--frames", "--script", "--report", "--data-dir",
                             "--assets", "--seed", "--log", "--offline", "--fullscreen", "--screenshot"})
        EXPECT_THAT(help.out, HasSubstr(flag));
    EXPECT_EQ(help.err, "");

    const BinaryRun version = run_tolvaneer({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_THAT(version.out, StartsWith("Tolvaneer "));
}

class DataFolder : public app_testing::TempDirTest {};

// Without --data-dir the game keeps its data in the user's data folder.
TEST_F(DataFolder, DefaultsToXdgDataHome) {
    // Written out without headless_args, which would pass --data-dir. Both variables lead into
    // dir_, so the run leaves the user's own folders alone, and a missing "home" shows that
    // XDG_DATA_HOME came first.
    const BinaryRun run = run_tolvaneer({"--headless", "--frames", "1", "--assets", TOLVANEER_ASSET_DIR},
                                        {{"XDG_DATA_HOME", (dir_ / "xdg").string()}, {"HOME", (dir_ / "home").string()}});
    EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "tolvaneer")) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "home"));
}

TEST_F(DataFolder, FallsBackToHomeWithoutXdgDataHome) {
    // run_command can add or replace variables but not take one out, so an inherited XDG_DATA_HOME
    // has to be overridden here.
    const BinaryRun run = run_tolvaneer({"--headless", "--frames", "1", "--assets", TOLVANEER_ASSET_DIR},
                                        {{"XDG_DATA_HOME", ""}, {"HOME", (dir_ / "home").string()}});
    EXPECT_TRUE(fs::is_directory(dir_ / "home" / ".local" / "share" / "tolvaneer")) << run.err;
}

TEST_F(DataFolder, ThatCannotBeMadeIsBadInput) {
    // A path that runs through a plain file cannot be made into a folder, whatever the user's
    // permissions are.
    write_file("blocker", "a file where the folder should go");
    const BinaryRun run =
        run_tolvaneer({"--headless", "--frames", "1", "--assets", TOLVANEER_ASSET_DIR, "--data-dir", (dir_ / "blocker" / "data").string()});
    expect_bad_input(run, "data folder");
}

// Two copies writing one folder would undo each other's progress: the second one is told.
TEST_F(DataFolder, InUseByAnotherCopyOfTheGameIsBadInput) {
    platform::Log log;
    // Lives until the test ends, so it is still around while the child tries to use the same
    // folder.
    platform::Preferences running(dir_ / "data", log);
    running.set_int("GetCoins", 1000);
    ASSERT_TRUE(running.commit());
    const BinaryRun run = run_tolvaneer(headless_args({"--frames", "1"}));
    expect_bad_input(run, "another copy of the game is using this data folder");
    EXPECT_EQ(running.get_int("GetCoins"), 1000);
}

}  // namespace
