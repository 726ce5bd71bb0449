#pragma once
// Runs the built `tolvaneer` binary as a child process, the way a player or CI starts it, and
// keeps its exit code and output. Each test gets a fresh temporary folder for data and files.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace app_testing {

struct BinaryRun {
    int exit_code = -1;  // -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// Runs `argv` (a program found by its path, then its arguments). `env` entries are added to (or
// replace those of) this process's environment.
BinaryRun run_command(std::vector<std::string> argv_text, const std::map<std::string, std::string>& env = {});

// Runs the binary with `args`. `env` entries are added to (or replace those of) this process's
// environment.
BinaryRun run_tolvaneer(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});

// A temporary folder per test, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `text` to a file in the temporary folder and returns its path.
    std::filesystem::path write_file(const std::string& name, const std::string& text) const;
    // The binary's arguments for a headless run in this test's data folder, with the source tree's
    // assets unless `more` names others.
    std::vector<std::string> headless_args(std::vector<std::string> more = {}) const;

    std::filesystem::path dir_;

private:
    std::optional<testing_support::ScratchDir> scratch_;
};

}  // namespace app_testing
