/*
 * Reads argv into RunOptions and checks what the parser does not. parse_command_line lets the CLI
 * library fill flags and local variables, validates the values that were given, copies them over
 * and then settles the data and asset folders, falling back to the environment and the binary's
 * location. Refusals go through fail(), which sets the exit code and a one-line message. Look at
 * exit_code before using options: when it is set, they hold defaults or partial values.
 */
#include "app/run_options.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "core/game_info.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Line breaks become spaces and trailing spaces go, so "a\nb\n" becomes "a b".
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

CommandLine fail(std::string message) {
    CommandLine out;
    out.exit_code = kExitBadInput;
    out.message = fmt::format("tolvaneer: {}", one_line(std::move(message)));
    return out;
}

fs::path executable_dir() {
    std::error_code ec;
    // On Linux this link names the running binary. If it cannot be read the path is empty, and
    // default_asset_dir then skips the folders around the binary.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace

fs::path default_data_dir() {
    // A variable that is set but empty counts as unset; otherwise it would give the relative path
    // "tolvaneer".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "tolvaneer";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/tolvaneer";
    return {};
}

fs::path default_asset_dir() {
    std::error_code ec;
    // The first match wins. For a binary in /opt/g/bin this tries /opt/g/bin/assets, then
    // /opt/g/share/tolvaneer, which counts only if it holds scenes/build.json. A failed query
    // simply reads as no match.
    if (const fs::path dir = executable_dir(); !dir.empty()) {
        if (fs::is_directory(dir / "assets", ec)) return dir / "assets";
        // An installed game: P/bin/tolvaneer beside P/share/tolvaneer.
        if (const fs::path installed = dir.parent_path() / "share/tolvaneer";
            fs::is_regular_file(installed / "scenes/build.json", ec))
            return installed;
    }
#ifdef TOLVANEER_ASSET_DIR
    if (fs::is_directory(TOLVANEER_ASSET_DIR, ec)) return TOLVANEER_ASSET_DIR;
#endif
    return {};
}

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine out;
    RunOptions& o = out.options;
    // These go through locals because options such as scene and seconds must stay unset when their
    // flag is absent, and others need a check or a conversion first.
    std::string scene, script, report, record, data_dir, asset_dir, screenshot;
    double seconds = 0;
    std::string frames;
    uint64_t seed = 0;

    CLI::App cli{fmt::format("{}: a driving-and-mission game.", game::game_name()), "tolvaneer"};
    cli.set_version_flag("--version", fmt::format("{} {}", game::game_name(), game::game_version()));
    cli.add_flag("--headless", o.headless, "Run without a window, on a virtual clock of 1/60 s frames");
    auto* scene_opt = cli.add_option("--scene", scene, "Start in the scene of this name (default: build index 0)");
    auto* seconds_opt = cli.add_option("--seconds", seconds, "Stop after this many real seconds");
    auto* frames_opt = cli.add_option("--frames", frames, "Stop after this many frames");
    // Giving both limits is a parse error.
    seconds_opt->excludes(frames_opt);
    cli.add_option("--script", script, "Play the timed input of this JSON file");
    cli.add_option("--report", report, "Write a JSON summary of the run to this file at exit");
    cli.add_option("--record", record, "Write the player's input to this file at exit, as a script for --script");
    cli.add_option("--data-dir", data_dir, "Folder of preferences, analytics and screenshots");
    cli.add_option("--assets", asset_dir, "Folder of scenes and prefabs");
    // Read as 64 bits so that the range check sees the full number: 4294967296 is refused instead
    // of wrapping to 0 in the later cast to 32 bits.
    cli.add_option("--seed", seed, "Seed of the engine's random generator (default 0)")
        ->check(CLI::Range(uint64_t{0}, uint64_t{UINT32_MAX}));
    cli.add_flag("--log", o.log, "Echo the debug log to stderr");
    cli.add_flag("--offline", o.offline, "The device reports no network connection");
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    cli.add_option("--screenshot", screenshot, "Save the window's last frame as PNG at exit");
    // Each --watch takes exactly one path, and repeated ones add up in the order given.
    cli.add_option("--watch", o.watch, "Report the position of the object at this path at exit (repeatable)")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The library reports --help and --version as exceptions too, with the success code. The
        // version text is the exception's own message, while the help text has to be asked for.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            out.exit_code = kExitClean;
            out.message = dynamic_cast<const CLI::CallForVersion*>(&e) ? e.what() : cli.help();
            return out;
        }
        return fail(fmt::format("{} (see --help)", e.what()));
    }

    // count() tells an absent flag from an empty value, so --scene "" is refused rather than
    // starting the default scene.
    if (scene_opt->count()) {
        if (scene.empty()) return fail("--scene: the scene name is empty");
        o.scene = scene;
    }
    if (seconds_opt->count()) {
        // NaN <= 0 is false, so the sign test alone would let NaN through.
        if (!std::isfinite(seconds) || seconds <= 0) return fail("--seconds: expected a positive number of seconds");
        o.seconds = seconds;
    }
    if (frames_opt->count()) {
        // Read here, not by the parser, which lets a number too large for the counter through.
        int64_t n = 0;
        const auto [end, ec] = std::from_chars(frames.data(), frames.data() + frames.size(), n);
        // from_chars stops at the first character that does not fit, so the end must be compared
        // as well: "12x" reads as 12 but is refused. Empty text and numbers beyond int64_t come
        // back as errors.
        if (ec != std::errc() || end != frames.data() + frames.size() || n < 1)
            return fail(
                fmt::format("--frames: expected a whole number of frames from 1 to {}, got \"{}\"",
                            std::numeric_limits<int64_t>::max(), frames));
        o.frames = n;
    }
    o.script = script;
    o.report = report;
    o.record = record;
    o.screenshot = screenshot;
    o.seed = static_cast<uint32_t>(seed);

    o.data_dir = data_dir.empty() ? default_data_dir() : fs::path(data_dir);
    if (o.data_dir.empty()) return fail("no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir DIR");

    std::error_code ec;
    if (!asset_dir.empty()) {
        if (!fs::is_directory(asset_dir, ec)) return fail(fmt::format("[{}] --assets: no such folder", asset_dir));
        o.asset_dir = asset_dir;
    } else {
        o.asset_dir = default_asset_dir();
        if (o.asset_dir.empty()) return fail("no assets folder next to the binary or in the source tree; pass --assets DIR");
    }
    return out;
}

}  // namespace app
