#pragma once
// Fresh data folders, raw file access and a killed writer for the preferences tests.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/log.h"
#include "platform/prefs/preferences.h"

namespace prefs_test {

namespace fs = std::filesystem;

// Unique across the test processes that ctest runs side by side.
inline fs::path unique_temp_dir() {
    static int counter = 0;
    return fs::temp_directory_path() /
           ("tolvaneer-prefs-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
}

// A fresh data folder per test, removed afterwards.
class PrefsFolder : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path file(std::string_view suffix = "") const { return dir / ("prefs.sqlite" + std::string(suffix)); }
    std::vector<std::string> errors() const { return log.lines(platform::LogLevel::Error); }

    fs::path dir = unique_temp_dir();
    platform::Log log;
};

inline void write_bytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    return bytes;
}

// Runs SQL on a database file directly, as another program could have.
inline void run_sql(const fs::path& db, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(raw, sql, nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(raw);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// Entries of `dir` whose names start with `prefix`.
inline std::vector<fs::path> entries_starting(const fs::path& dir, std::string_view prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path());
    return out;
}

// Files set aside as damaged under `name` (prefs.sqlite, prefs.sqlite.bak), without their journals.
inline std::vector<fs::path> set_aside(const fs::path& dir, const std::string& name) {
    std::vector<fs::path> out;
    for (const fs::path& p : entries_starting(dir, name + ".damaged-")) {
        const std::string n = p.filename().string();
        if (!n.ends_with("-wal") && !n.ends_with("-shm") && !n.ends_with("-journal")) out.push_back(p);
    }
    return out;
}

// Opens the store in a child process, runs `writes`, commits them as the engine does at the end
// of a frame, and kills the child the moment the commit returns, so nothing after it (no
// destructor, no clean close) gets to run.
inline void write_then_get_killed(const fs::path& dir, const std::function<void(platform::Preferences&)>& writes) {
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        platform::Log log;
        platform::Preferences prefs(dir, log);
        writes(prefs);
        if (!prefs.commit()) _exit(1);
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

}  // namespace prefs_test
