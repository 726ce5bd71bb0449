#include "tests/desktop/window_run.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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
    if (const char* display = std::getenv("DISPLAY"); display && *display) return std::nullopt;
    return "neither xvfb-run nor a display is available";
}

fs::path output_dir() {
    const fs::path dir = fs::path(TOLVANEER_BINARY).parent_path() / "test-output" / "desktop";
    fs::create_directories(dir);
    return dir;
}

// Two `xvfb-run -a` started at the same moment can pick the same display number, so window runs of
// parallel test processes take turns.
class WindowRunLock {
public:
    WindowRunLock() : fd_(::open((fs::temp_directory_path() / "tolvaneer-window-test.lock").c_str(), O_RDWR | O_CREAT, 0644)) {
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
    WindowRun run;
    std::vector<std::string> argv_text;
    if (const auto xvfb = on_path("xvfb-run")) argv_text = {xvfb->string(), "-a", "-s", "-screen 0 1280x800x24"};
    argv_text.push_back(TOLVANEER_BINARY);
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (const auto eq = entry.find('='); eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : env) merged[k] = v;
    std::vector<std::string> env_text;
    for (const auto& [k, v] : merged) env_text.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    const fs::path err_file = fs::temp_directory_path() / ("tolvaneer-window-" + std::to_string(::getpid()) + ".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.err = "could not start " + argv_text[0];
        return run;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    std::ifstream in(err_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    run.err = text.str();
    std::error_code ec;
    fs::remove(err_file, ec);
    return run;
}

}  // namespace desktop_testing
