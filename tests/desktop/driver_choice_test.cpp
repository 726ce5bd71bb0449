// Which SDL drivers the game starts on: never an invisible window unless one is asked for, and a
// machine without a display or a sound device hears about it in one line each, nothing more.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/app/binary_run.h"
#include "tests/desktop/window_run.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class DriverChoiceTest : public app_testing::TempDirTest {
protected:
    // A short windowed run (no --headless) in this test's data folder.
    app_testing::BinaryRun run(const std::map<std::string, std::string>& env) {
        return app_testing::run_tolvaneer({"--frames", "3", "--data-dir", (dir_ / "data").string()},
                                          env);
    }
};

TEST_F(DriverChoiceTest, WithoutADisplayTheGameSaysSoOnceAndRunsHeadless) {
    const auto r = run({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    if (r.err.find("this build has no window") != std::string::npos)
        GTEST_SKIP() << "this build has no window";
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto lines = lines_of(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind("tolvaneer: no display to show a window on (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("; running headless"), std::string::npos) << lines[0];
}

TEST_F(DriverChoiceTest, AnInvisibleDriverIsUsedWhenAskedFor) {
    const auto r =
        run({{"DISPLAY", ""}, {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    if (r.err.find("this build has no window") != std::string::npos)
        GTEST_SKIP() << "this build has no window";
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("running headless"), std::string::npos) << r.err;
}

TEST_F(DriverChoiceTest, ANormalStartPrintsAtMostOneLineAboutTheSound) {
    if (const auto why = desktop_testing::no_window_reason()) GTEST_SKIP() << *why;
    const auto r = desktop_testing::run_window(
        {"--frames", "3", "--data-dir", (dir_ / "data").string()}, {{"SDL_AUDIODRIVER", ""}});
    if (r.err.find("this build has no window") != std::string::npos)
        GTEST_SKIP() << "this build has no window";
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // A machine with a sound device prints nothing; one without it, the one line.
    const auto lines = lines_of(r.err);
    ASSERT_LE(lines.size(), 1u) << r.err;
    if (!lines.empty()) {
        EXPECT_EQ(lines[0].rfind("tolvaneer: no sound: ", 0), 0u) << lines[0];
    }
}

}  // namespace
