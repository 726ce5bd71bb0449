#include "tests/desktop/window_run.h"

#include "tests/app/binary_run.h"

#include <cstdlib>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace desktop_testing {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> no_window_reason() {
    if (on_path("xvfb-run")) return std::nullopt;
    // A DISPLAY that is set but empty counts as no display.
    if (const char* display = std::getenv("DISPLAY"); display && *display) return std::nullopt;
    return "neither xvfb-run nor a display is available";
}

void keep_for_a_person(const fs::path& file) {
    const fs::path dir = fs::path(TOLVANEER_BINARY).parent_path() / "test-output" / "desktop";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path part = dir / (file.filename().string() + "." + std::to_string(::getpid()) + ".part");
    if (fs::copy_file(file, part, fs::copy_options::overwrite_existing, ec)) fs::rename(part, dir / file.filename(), ec);
    fs::remove(part, ec);
}

// Two `xvfb-run -a` started at the same moment can pick the same display number, so window runs of
// parallel test processes take turns.
class WindowRunLock {
public:
    WindowRunLock() : fd_(::open((fs::temp_directory_path() / "tolvaneer-window-test.lock").c_str(), O_RDWR | O_CREAT, 0644)) {
        // Blocks until another holder closes the file. If the file could not be opened, the run
        // goes on without waiting.
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~WindowRunLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    WindowRunLock(const WindowRunLock&) = delete;
    WindowRunLock& operator=(const WindowRunLock&) = delete;

private:
    int fd_;
};

WindowRun run_window(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    const WindowRunLock lock;
    std::vector<std::string> argv_text;
    // The text after -s is one argument, handed on to the X server; its 1280x800 screen leaves
    // room for the 960x640 window.
    if (const auto xvfb = on_path("xvfb-run")) argv_text = {xvfb->string(), "-a", "-s", "-screen 0 1280x800x24"};
    argv_text.push_back(TOLVANEER_BINARY);
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    const app_testing::BinaryRun run = app_testing::run_command(std::move(argv_text), env);
    return {run.exit_code, run.err};
}

}  // namespace desktop_testing
