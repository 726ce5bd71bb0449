#include "tests/app/binary_run.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace app_testing {

namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

BinaryRun run_tolvaneer(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    std::vector<std::string> argv_text{TOLVANEER_BINARY};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    return run_command(std::move(argv_text), env);
}

BinaryRun run_command(std::vector<std::string> argv_text, const std::map<std::string, std::string>& env) {
    BinaryRun run;
    const testing_support::ScratchDir outputs;
    const fs::path out_file = outputs.path() / "out", err_file = outputs.path() / "err";

    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : env) merged[k] = v;
    std::vector<std::string> env_text;
    for (const auto& [k, v] : merged) env_text.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
    run.out = read_all(out_file);
    run.err = read_all(err_file);
    return run;
}

void TempDirTest::SetUp() {
    scratch_.emplace();
    dir_ = scratch_->path();
}

void TempDirTest::TearDown() { scratch_.reset(); }

fs::path TempDirTest::write_file(const std::string& name, const std::string& text) const {
    const fs::path file = dir_ / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

std::vector<std::string> TempDirTest::headless_args(std::vector<std::string> more) const {
    std::vector<std::string> args{"--headless", "--data-dir", (dir_ / "data").string()};
    if (std::find(more.begin(), more.end(), "--assets") == more.end()) args.insert(args.end(), {"--assets", TOLVANEER_ASSET_DIR});
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

}  // namespace app_testing
