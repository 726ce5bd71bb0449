#include "platform/prefs/prefs_open.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/prefs/prefs_disk.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// What the player is told.
constexpr const char* kRestoredNotice = "Your progress was restored from its backup copy.";
constexpr const char* kLostNotice = "Your saved progress was damaged and could not be recovered.";
constexpr const char* kUnwritableNotice =
    "Progress cannot be saved: the save folder cannot be written.";
constexpr const char* kOtherCopyNotice =
    "Another copy of the game is using this save folder: progress made here is not saved.";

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

// Moves `file` and its side files to one damaged name; returns that name. The side files go
// first: a stop half-way never leaves the damaged file's journal beside a restored copy.
std::optional<fs::path> set_aside(const fs::path& file, std::string& error) {
    const fs::path aside = damaged_name(file);
    for (auto side : kSideFiles) {
        const fs::path from = with_suffix(file, side);
        if (present(from) && !prefs_rename(from, with_suffix(aside, side), error))
            return std::nullopt;
    }
    if (present(file) && !prefs_rename(file, aside, error)) return std::nullopt;
    return aside;
}

std::string name_of(const fs::path& p) { return p.filename().string(); }

// A journal or index that is not a plain file (a folder, a device) stops the database from
// opening and can hold nothing of it: set aside. Plain ones are left to SQLite, which ignores
// what is not a valid journal; setting one aside for any other reason could lose written values.
void set_aside_unusable_side_files(const fs::path& main, Log& log) {
    for (std::string_view side : {"-shm", "-wal"}) {
        const fs::path from = with_suffix(main, side);
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(from, ec);
        if (ec || !fs::exists(status) || fs::is_regular_file(status)) continue;
        const fs::path aside = with_suffix(damaged_name(main), side);
        std::string error;
        if (prefs_rename(from, aside, error))
            log.error(fmt::format(
                "prefs: [{}] is not a file and would stop the store from opening; set aside as {}",
                from.string(), name_of(aside)));
    }
}

// Removes a main file that holds nothing, with its side files, so the copy can take its place.
bool remove_empty(const fs::path& main, std::string& error) {
    std::error_code ec;
    for (auto side : kSideFiles) fs::remove(with_suffix(main, side), ec);
    if (!ec) fs::remove(main, ec);
    if (ec) error = ec.message();
    return !ec;
}

struct Recovery {
    bool restored = false;     // the last good copy is back in place of the main file
    bool keep_memory = false;  // it is sound but could not be put back: run on its values in memory
    PrefMap copy_values;
    std::string note;  // what happened, for the log line
};

// Puts the last good copy back in place of the main file, which is gone (set aside, removed or
// never there). Crash-safe: the copy is written and synced under a temporary name, then renamed.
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
    if (r.copy_values.empty()) {
        r.note = "the last good copy holds nothing; starting as a first run";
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

// What can still be read of a store that cannot be written: the file itself, else nothing.
void read_only_values(const fs::path& main, PrefMap& values) {
    std::unique_ptr<PrefsFile> file;
    std::string error;
    if (PrefsFile::open(main, PrefsFile::Mode::ReadOnly, file, values, error) == PrefsOpen::Ok)
        return;
    // In a folder that refuses new files SQLite cannot make its index; with no journal beside the
    // file, the file alone holds every value.
    std::error_code ec;
    const fs::path wal = with_suffix(main, "-wal");
    const bool journal =
        present(wal) && (!fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) > 0);
    if (journal ||
        PrefsFile::open(main, PrefsFile::Mode::AsItIs, file, values, error) != PrefsOpen::Ok)
        values.clear();
}

bool holds_keys(const fs::path& db) {
    if (!present(db)) return false;
    PrefMap values;
    read_only_values(db, values);
    return !values.empty();
}

// Another copy of the game holds the folder when its lock is taken. A folder that cannot be
// opened for locking is used unlocked: the store's own checks then say what is wrong with it.
std::optional<FolderLock> lock_folder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FolderLock();
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock(fd);
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return std::nullopt;
    return FolderLock();
}

}  // namespace

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

PrefsStore open_prefs_store(const fs::path& data_dir, Log& log, PrefMap& values) {
    PrefsStore store;
    values.clear();
    const fs::path main = data_dir / kPrefsFileName;
    const fs::path backup = data_dir / kPrefsBackupName;
    const std::string in_memory = "; preferences are kept in memory for this run";

    std::error_code ec;
    fs::create_directories(data_dir, ec);
    if (ec) {
        log.error(fmt::format("prefs: [{}] the data folder cannot be created ({}){}", data_dir.string(), ec.message(),
                              in_memory));
        store.notices.push_back(kUnwritableNotice);
        return store;
    }
    std::optional<FolderLock> lock = lock_folder(data_dir);
    if (!lock) {
        read_only_values(main, values);
        log.error(fmt::format(
            "prefs: [{}] another copy of the game is using this data folder; its values are read "
            "and nothing is saved in this run",
            data_dir.string()));
        store.other_copy = true;
        store.notices.push_back(kOtherCopyNotice);
        return store;
    }
    store.lock = std::move(*lock);

    set_aside_unusable_side_files(main, log);
    std::unique_ptr<PrefsFile> file;
    std::string error;
    PrefsOpen status = PrefsFile::open(main, PrefsFile::Mode::ReadWrite, file, values, error);

    std::optional<std::string> line;  // the story of a recovery, logged once it is known
    if (status == PrefsOpen::Damaged) {
        line = fmt::format("prefs: [{}] {}", main.string(), error);
        std::string aside_error;
        const auto aside = set_aside(main, aside_error);
        if (!aside) {
            log.error(
                fmt::format("{}; it cannot be set aside ({}){}", *line, aside_error, in_memory));
            store.notices.push_back(kUnwritableNotice);
            read_only_values(backup, values);
            return store;
        }
        *line += "; set aside as " + name_of(*aside);
    } else if (status == PrefsOpen::Ok && values.empty() && holds_keys(backup)) {
        // Missing or empty beside a copy: a stop during an earlier restore, or the file lost.
        file.reset();
        std::string remove_error;
        if (!remove_empty(main, remove_error)) {
            log.error(fmt::format(
                "prefs: [{}] holds nothing and cannot be replaced by the last good copy ({})",
                main.string(), remove_error));
            store.notices.push_back(kUnwritableNotice);
            read_only_values(backup, values);
            return store;
        }
        line = fmt::format("prefs: [{}] is missing or holds nothing", main.string());
    } else if (status != PrefsOpen::Ok) {
        read_only_values(main, values);
        // Never a blank profile while a good copy can be read.
        const bool from_copy = values.empty() && holds_keys(backup);
        if (from_copy) read_only_values(backup, values);
        log.error(fmt::format(
            "prefs: [{}] cannot be opened for writing ({}); {} read, and changes are kept in "
            "memory for this run",
            main.string(), error,
            from_copy        ? "the last good copy is"
            : values.empty() ? "nothing could be"
                             : "its values are"));
        store.notices.push_back(kUnwritableNotice);
        return store;
    }

    if (line) {
        Recovery recovery = restore_backup(backup, main);
        *line += "; " + recovery.note;
        if (recovery.keep_memory) {
            log.error(*line);
            values = std::move(recovery.copy_values);
            store.notices.push_back(kUnwritableNotice);
            return store;
        }
        status = PrefsFile::open(main, PrefsFile::Mode::ReadWrite, file, values, error);
        if (status != PrefsOpen::Ok) {
            log.error(fmt::format("{}; then the new file cannot be opened ({}){}", *line, error,
                                  in_memory));
            values = std::move(recovery.copy_values);
            store.notices.push_back(kUnwritableNotice);
            return store;
        }
        log.error(*line);
        store.notices.push_back(recovery.restored ? kRestoredNotice : kLostNotice);
    }

    if (!file->copy_to(backup, error))
        log.error(fmt::format("prefs: [{}] the last good copy cannot be refreshed ({})", backup.string(), error));
    store.file = std::move(file);
    return store;
}

}  // namespace platform
