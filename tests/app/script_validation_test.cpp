// Input scripts are checked in full before the run starts: a fault anywhere in the file, even in
// its last step, ends the program with exit code 2, the file and the step's index, and nothing runs.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using app_testing::BinaryRun;
using app_testing::run_tolvaneer;
using ::testing::HasSubstr;

// A script with a fault and the message it must bring. The message may stop early, as the test
// looks for it as a part of stderr: a row ending in "must be" leaves the rest of the sentence
// open.
struct BadScript {
    std::string text;
    std::string message;  // expected after "tolvaneer: [<file>] "
    friend void PrintTo(const BadScript& b, std::ostream* os) { *os << b.text; }
};

class ScriptValidation : public app_testing::TempDirTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(ScriptValidation, RejectsTheFileBeforeAnythingRuns) {
    const fs::path script = write_file("script.json", GetParam().text);
    // Serves as the witness: the run is told to write this report, so its absence afterwards shows
    // that no run took place.
    const fs::path report = dir_ / "r.json";
    const BinaryRun run =
        run_tolvaneer(headless_args({"--frames", "5", "--script", script.string(), "--report", report.string()}));
    EXPECT_EQ(run.exit_code, 2) << run.err;
    // The path is checked together with the message, so the text has to name this very file and
    // the fault has to follow it directly.
    EXPECT_THAT(run.err, HasSubstr("tolvaneer: [" + script.string() + "] " + GetParam().message));
    // An empty text would pass this comparison, since npos equals size() - 1 there, but it would
    // already have failed the check above.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_FALSE(fs::exists(report));
}

// A good step comes first in most rows, so the index in the message is tested too.
const char* const kGood = R"({"at": 0.5, "tap": "Canvas/Start"}, )";

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptValidation,
    ::testing::Values(
        BadScript{"", "parse error at line 1, column 1"},
        BadScript{"[{\"at\": 1,\n \"tap\": \"A\"}", "parse error at line 2"},
        BadScript{R"({"at": 1, "tap": "A"})", "expected a list of steps"},
        BadScript{std::string("[") + kGood + "3]", "step 1: expected an object"},
        BadScript{std::string("[") + kGood + R"({"at": 1, "jump": "A"}])", "step 1: unknown step kind \"jump\""},
        BadScript{std::string("[") + kGood + R"({"at": 1}])", "step 1: no action"},
        BadScript{std::string("[") + kGood + R"({"at": 1, "tap": "A", "key": "K"}])", "step 1: more than one action"},
        BadScript{std::string("[") + kGood + R"({"at": 1, "tap": "A", "vaule": 1}])", "step 1: unknown field \"vaule\""},
        BadScript{std::string("[") + kGood + R"({"tap": "A"}])", "step 1: needs exactly one of \"at\""},
        BadScript{std::string("[") + kGood + R"({"at": 1, "frame": 2, "tap": "A"}])", "step 1: needs exactly one of"},
        BadScript{std::string("[") + kGood + R"({"at": -1, "tap": "A"}])", "step 1: \"at\" must be"},
        BadScript{std::string("[") + kGood + R"({"at": "1", "tap": "A"}])", "step 1: \"at\" must be"},
        BadScript{std::string("[") + kGood + R"({"frame": 0, "tap": "A"}])", "step 1: \"frame\" must be"},
        BadScript{std::string("[") + kGood + R"({"frame": 1.5, "tap": "A"}])", "step 1: \"frame\" must be"},
        BadScript{std::string("[") + kGood + R"({"at": 1, "tap": ""}])", "step 1: \"tap\" must be an object path"},
        BadScript{std::string("[") + kGood + R"({"at": 1, "tap": "A", "for": 2}])", "step 1: \"for\" does not belong"},
        BadScript{std::string("[") + kGood + R"({"at": 1, "hold": ""}])", "step 1: \"hold\" must be an object path"},
        BadScript{std::string("[") + kGood + R"({"at": 1, "hold": "A", "value": 1}])", "step 1: \"value\" does not belong in a hold step"},
        BadScript{std::string("[") + kGood + R"({"at": 1, "hold": "A", "for": -1}])", "step 1: \"for\" must be a positive"},
        BadScript{std::string("[") + kGood + R"({"at": 1, "key": "NoSuchKey"}])", "step 1: unknown key \"NoSuchKey\""},
        BadScript{std::string("[") + kGood + R"({"at": 1, "key": "K", "for": 0}])", "step 1: \"for\" must be a positive"},
        BadScript{std::string("[") + kGood + R"({"at": 1, "key": "K", "value": 1}])", "step 1: \"value\" does not belong"},
        BadScript{std::string("[") + kGood + R"({"at": 1, "hold_axis": "Vertical"}])", "step 1: a hold_axis step needs a \"value\""},
        BadScript{std::string("[") + kGood + R"({"at": 1, "hold_axis": "Vertical", "value": 2}])", "step 1: \"value\" must be a number from -1 to 1"},
        BadScript{std::string("[") + kGood + R"({"at": 1, "hold_axis": "", "value": 1}])", "step 1: \"hold_axis\" must be an axis name"},
        BadScript{std::string("[") + kGood + R"({"at": 1, "swipe": "Diagonal"}])", "step 1: unknown swipe direction \"Diagonal\""},
        BadScript{std::string("[") + kGood + R"({"at": 1, "back": false}])", "step 1: \"back\" must be true"},
        BadScript{std::string("[") + kGood + kGood + R"({"at": 1, "quit": 1}])", "step 2: \"quit\" must be true"}));

class ScriptFile : public app_testing::TempDirTest {};

TEST_F(ScriptFile, ThatIsAFolderIsRejected) {
    // The path exists, so a mere existence test would let it through; the program has to answer as
    // for a missing file.
    fs::create_directories(dir_ / "folder.json");
    const BinaryRun run = run_tolvaneer(headless_args({"--frames", "1", "--script", (dir_ / "folder.json").string()}));
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_THAT(run.err, HasSubstr("no such script file"));
}

// Scripts are capped like asset files, so a huge one cannot take the machine's memory.
TEST_F(ScriptFile, LargerThanSixteenMebibytesIsRejected) {
    // A complete script that quits at time 0. JSON allows spaces after the value, so the padding
    // changes the size and nothing else.
    const std::string step = R"([{"at": 0, "quit": true}])";
    constexpr std::size_t kCap = std::size_t{16} << 20;
    // 16 << 20 is 16777216 bytes. That size must still run and one byte more must not, which pins
    // the limit as inclusive.
    for (const std::size_t size : {kCap, kCap + 1}) {
        SCOPED_TRACE(size);
        // Opening the file for output empties it, so the second pass does not append to the first
        // one's text.
        const fs::path script = write_file("big.json", step + std::string(size - step.size(), ' '));
        const BinaryRun run =
            run_tolvaneer(headless_args({"--frames", "5", "--script", script.string()}));
        if (size == kCap) {
            EXPECT_EQ(run.exit_code, 0) << run.err;
        } else {
            EXPECT_EQ(run.exit_code, 2);
            // The refusal must be about the size; exit code 2 alone would also fit a parse error.
            EXPECT_THAT(run.err, HasSubstr("tolvaneer: [" + script.string() +
                                           "] the script file is larger than 16 MiB"));
        }
    }
}

}  // namespace
