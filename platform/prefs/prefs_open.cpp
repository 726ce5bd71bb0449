#include "platform/prefs/prefs_open.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// SQLite's files beside a database. A journal left beside a different file would be replayed
// into it, so they always move together with their database.
constexpr std::string_view kSideFiles[] = {"-wal", "-shm", "-journal"};

fs::path with_suffix(fs::path p, std::string_view suffix) {
    p += suffix;
    return p;
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool name_taken(const fs::path& p) {
    if (present(p)) return true;
    for (auto side : kSideFiles)
        if (present(with_suffix(p, side))) return true;
    return false;
}

// A free name beside `file`: file.damaged-<UTC time>, with -2, -3... if that is taken.
fs::path damaged_name(const fs::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const fs::path base = with_suffix(file, std::string(".damaged-") + stamp);
    fs::path name = base;
    for (int n = 2; name_taken(name); ++n) name = with_suffix(base, "-" + std::to_string(n));
    return name;
}

// Moves `file` and its side files to one damaged name; returns that name.
std::optional<fs::path> set_aside(const fs::path& file, std::string& error) {
    const fs::path aside = damaged_name(file);
    std::error_code ec;
    if (present(file)) fs::rename(file, aside, ec);
    for (auto side : kSideFiles) {
        if (ec) break;
        const fs::path from = with_suffix(file, side);
        if (present(from)) fs::rename(from, with_suffix(aside, side), ec);
    }
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    return aside;
}

std::string name_of(const fs::path& p) { return p.filename().string(); }

// Opens the main file. A sound file can still fail to open because of its shared-memory index
// or its journal (not a regular file, wrong owner). The index is rebuilt from the journal, so it
// is set aside first; the journal only if that was not enough. Never while another program
// holds the lock: it is using them.
PrefsOpen open_main(const fs::path& main, Log& log, std::unique_ptr<PrefsFile>& file, PrefMap& values,
                    std::string& error) {
    PrefsOpen status = PrefsFile::open(main, PrefsFile::Mode::ReadWrite, file, values, error);
    for (std::string_view side : {"-shm", "-wal"}) {
        if (status != PrefsOpen::Unavailable) break;
        const fs::path from = with_suffix(main, side);
        if (!present(from)) continue;
        const fs::path aside = with_suffix(damaged_name(main), side);
        std::error_code ec;
        fs::rename(from, aside, ec);
        if (ec) break;
        log.error(fmt::format("prefs: [{}] stopped the file from opening ({}); set aside as {}", from.string(),
                              error, name_of(aside)));
        status = PrefsFile::open(main, PrefsFile::Mode::ReadWrite, file, values, error);
    }
    return status;
}

struct Recovery {
    bool restored = false;     // the last good copy is back in place of the main file
    bool keep_memory = false;  // it is sound but could not be put back: run on its values in memory
    PrefMap copy_values;
    std::string note;          // what happened, for the log line
};

// Puts the last good copy back in place of the (already set aside) main file.
Recovery restore_backup(const fs::path& backup, const fs::path& main) {
    Recovery r;
    if (!present(backup)) {
        r.note = "no earlier copy; starting as a first run";
        return r;
    }
    std::unique_ptr<PrefsFile> copy;
    std::string error;
    if (PrefsFile::open(backup, PrefsFile::Mode::ReadOnly, copy, r.copy_values, error) != PrefsOpen::Ok) {
        r.note = fmt::format("the last good copy {} is unusable too ({})", name_of(backup), error);
        std::string aside_error;
        if (auto aside = set_aside(backup, aside_error)) r.note += ", set aside as " + name_of(*aside);
        r.note += "; starting as a first run";
        return r;
    }
    if (!copy->copy_to(main, error)) {
        r.keep_memory = true;
        r.note = fmt::format("the last good copy {} could not be put back ({}); its values are kept in memory for this run",
                             name_of(backup), error);
        return r;
    }
    r.restored = true;
    r.note = "restored from the last good copy " + name_of(backup);
    return r;
}

}  // namespace

std::unique_ptr<PrefsFile> open_prefs_store(const fs::path& data_dir, Log& log, PrefMap& values) {
    values.clear();
    const fs::path main = data_dir / kPrefsFileName;
    const fs::path backup = data_dir / kPrefsBackupName;
    const std::string in_memory = "; preferences are kept in memory for this run";

    std::error_code ec;
    fs::create_directories(data_dir, ec);
    if (ec) {
        log.error(fmt::format("prefs: [{}] the data folder cannot be created ({}){}", data_dir.string(), ec.message(),
                              in_memory));
        return nullptr;
    }

    std::unique_ptr<PrefsFile> file;
    std::string error;
    PrefsOpen status = open_main(main, log, file, values, error);
    if (status == PrefsOpen::Damaged) {
        std::string line = fmt::format("prefs: [{}] {}", main.string(), error);
        std::string aside_error;
        const auto aside = set_aside(main, aside_error);
        if (!aside) {
            log.error(fmt::format("{}; it cannot be set aside ({}){}", line, aside_error, in_memory));
            return nullptr;
        }
        Recovery recovery = restore_backup(backup, main);
        line += fmt::format("; set aside as {}; {}", name_of(*aside), recovery.note);
        if (recovery.keep_memory) {
            log.error(line);
            values = std::move(recovery.copy_values);
            return nullptr;
        }
        status = open_main(main, log, file, values, error);
        if (status != PrefsOpen::Ok) {
            log.error(fmt::format("{}; then the new file cannot be opened ({}){}", line, error, in_memory));
            values = std::move(recovery.copy_values);
            return nullptr;
        }
        log.error(line);
    } else if (status != PrefsOpen::Ok) {
        log.error(fmt::format("prefs: [{}] cannot be opened for writing ({}){}", main.string(), error, in_memory));
        return nullptr;
    }

    if (!file->copy_to(backup, error))
        log.error(fmt::format("prefs: [{}] the last good copy cannot be refreshed ({})", backup.string(), error));
    return file;
}

}  // namespace platform
