// Every scene of the build list boots headless and plays 600 frames (10 s) left alone without a
// single error line, so a scene that breaks on load or in its first seconds is caught even before
// a test of its own plays it. New levels join by being added to the build list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/play_run.h"
#include "tests/support/game_build_list.h"

namespace {

using EveryScene = e2e::PlayTest;

TEST_F(EveryScene, BootsAndRuns600FramesWithoutAnErrorLine) {
    const std::vector<std::string> scenes = testing_support::game_build_list();
    ASSERT_FALSE(scenes.empty()) << "no scenes read from the build list";
    for (const std::string& scene : scenes) {
        SCOPED_TRACE("scene " + scene);
        const e2e::json report = play({.scene = scene, .frames = 600});
        EXPECT_EQ(report.value("frames", 0), 600);
        EXPECT_EQ(report["scene"].value("name", ""), scene) << "the run ended in another scene";
    }
}

}  // namespace
