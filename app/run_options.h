#pragma once
// The command line of the `tolvaneer` binary, read into one plain struct. The same options serve
// the headless runner and the window.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Exit codes of the binary.
inline constexpr int kExitClean = 0;
inline constexpr int kExitRunFailed = 1;  // the run went ahead but something in it failed
inline constexpr int kExitBadInput = 2;   // bad flag, value, script or folder: nothing was run
inline constexpr int kExitInterrupted = 130;

struct RunOptions {
    bool headless = false;
    std::optional<std::string> scene;  // without it the run starts at build index 0
    std::optional<double> seconds;     // real seconds to run
    std::optional<int64_t> frames;
    std::filesystem::path script;  // empty: no input script
    std::filesystem::path report;  // empty: no report
    std::filesystem::path record;  // empty: the player's input is not written down
    std::filesystem::path data_dir;
    std::filesystem::path asset_dir;
    uint32_t seed = 0;
    bool log = false;
    bool offline = false;  // the device reports no network
    bool fullscreen = false;
    std::filesystem::path screenshot;  // the window's last frame, saved at exit
    std::vector<std::string> watch;    // object paths whose state the report gives at exit
};

// The outcome of reading the command line: options to run with, or an exit code with the text
// to print (help and version to stdout, errors to stderr as one line).
struct CommandLine {
    RunOptions options;
    std::optional<int> exit_code;
    std::string message;
};

CommandLine parse_command_line(int argc, const char* const* argv);

// The default data folder: $XDG_DATA_HOME/tolvaneer, else ~/.local/share/tolvaneer. Empty when
// neither variable is set.
std::filesystem::path default_data_dir();

// The default asset folder: "assets" next to the binary (an installed game), else the source
// tree's. Empty when neither exists.
std::filesystem::path default_asset_dir();

}  // namespace app
