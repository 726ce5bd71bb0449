// The `tolvaneer` binary: reads the command line, builds the session and hands it to the window
// or to the headless loop. Exit codes: 0 a clean run, 1 a run in which something failed (a
// script step), 2 bad input (flag, value, script, folder, start scene), 130 interrupted.
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "app/desktop_entry.h"
#include "app/headless_loop.h"
#include "app/interrupt.h"
#include "app/run_options.h"
#include "app/session.h"

namespace {

void print_line(std::FILE* to, const std::string& text) {
    std::fputs(text.c_str(), to);
    if (text.empty() || text.back() != '\n') std::fputc('\n', to);
}

}  // namespace

int main(int argc, char** argv) {
    const app::CommandLine cli = app::parse_command_line(argc, argv);
    if (cli.exit_code) {
        print_line(*cli.exit_code == app::kExitClean ? stdout : stderr, cli.message);
        return *cli.exit_code;
    }
    const app::RunOptions& options = cli.options;

    bool headless = options.headless;
    if (!headless && !app::have_desktop()) {
        std::fprintf(stderr, "tolvaneer: this build has no window; running headless%s\n",
                     options.seconds || options.frames ? "" : " until the game quits (Ctrl+C ends the run)");
        headless = true;
    }
    if (headless && (options.fullscreen || !options.screenshot.empty()))
        std::fprintf(stderr, "tolvaneer: --fullscreen and --screenshot need the window; ignored\n");

    std::unique_ptr<app::Session> session;
    if (std::string error = app::Session::create(options, session); !error.empty()) {
        print_line(stderr, fmt::format("tolvaneer: {}", error));
        return app::kExitBadInput;
    }

    app::catch_interrupts();
    if (headless)
        app::run_headless(*session);
    else
        app::run_desktop(*session);
    session->finish();

    int code = session->exit_code();
    if (const std::string failure = session->failure(); !failure.empty()) print_line(stderr, fmt::format("tolvaneer: {}", failure));
    for (const std::string& error : {session->write_report(), session->write_recording()}) {
        if (error.empty()) continue;
        print_line(stderr, fmt::format("tolvaneer: {}", error));
        if (code == app::kExitClean) code = app::kExitRunFailed;
    }
    return code;
}
