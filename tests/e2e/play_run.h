#pragma once
// One headless run of the built game for an end-to-end test: a scene for a time, with an input
// script, watching some objects, then the usual checks of the report.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/binary_run.h"
#include "tests/e2e/run_report.h"

namespace e2e {

struct Play {
    std::string scene{};  // empty: the build list's first
    double seconds = 0;
    int64_t frames = 0;    // used instead of seconds when above 0
    std::string script{};  // the input script's JSON; empty: none
    std::vector<std::string> watch{};
    std::filesystem::path assets{};    // empty: the game's own
    std::vector<std::string> flags{};  // further command-line flags
    bool script_done = true;           // expect every script step carried out
    bool clean_log = true;             // expect no error line in the log
};

class PlayTest : public app_testing::TempDirTest {
protected:
    json play(const Play& run) const;
};

}  // namespace e2e
