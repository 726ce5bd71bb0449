#pragma once
// Starts the built `tolvaneer` with its window: under `xvfb-run` when it is installed (a virtual X
// server of its own, so tests may run in parallel), else on the session's display. Tests that need
// the window skip when there is neither.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop_testing {

struct WindowRun {
    int exit_code = -1;  // -1 when the child did not exit normally
    std::string err;
};

// Why the window cannot be opened here, or nullopt when it can.
std::optional<std::string> no_window_reason();

// Runs the binary with `args` and `env` added to this process's environment.
WindowRun run_window(const std::vector<std::string>& args, const std::map<std::string, std::string>& env);

// Copies a finished file (a screenshot) into a folder under the build folder, under its own name,
// for a person to look at after the tests. Runs at once of the same test each leave a whole file:
// the copy is made beside the old one and renamed over it.
void keep_for_a_person(const std::filesystem::path& file);

}  // namespace desktop_testing
