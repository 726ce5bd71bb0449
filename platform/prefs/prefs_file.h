#pragma once
// One SQLite preferences file: a single table of key -> value. A batch of changes is one
// transaction, committed with a full sync of the write-ahead journal before it returns.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/pref_value.h"
#include "platform/prefs/sqlite_handles.h"

namespace platform {

// How long the store waits out another program's lock on the file.
inline constexpr int kPrefsLockWaitMs = 2000;

// Changes not yet in the file: a key's new value, or nothing for a deleted key.
using PrefChanges = std::map<std::string, std::optional<PrefValue>, std::less<>>;

enum class PrefsOpen {
    Ok,
    Damaged,      // not a database, failed its integrity check, or not laid out as ours
    ReadOnly,     // the file or folder refuses writes
    Busy,         // another program holds the file's lock
    Unavailable,  // any other failure to open or read (missing folder, I/O error, locked)
};

class PrefsFile {
public:
    // AsItIs reads the file alone, as if nothing could change it, for a folder where SQLite can
    // make none of its side files: right only when there is no journal holding newer writes.
    enum class Mode { ReadWrite, ReadOnly, AsItIs };

    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // Opens and checks `path` and loads every value into `values`. ReadWrite creates the file if
    // it is absent and puts it in WAL mode; ReadOnly requires an existing file laid out as ours.
    // A file another program holds the write lock of is read all the same: its writes wait for
    // the lock. On failure `file` stays empty and `error` says why.
    static PrefsOpen open(const std::filesystem::path& path, Mode mode, std::unique_ptr<PrefsFile>& file,
                          PrefMap& values, std::string& error);

    // A consistent copy of the whole database (the online backup API), written and synced beside
    // `dest` and then renamed over it, so an earlier copy is never left half-written. The copy is
    // a single self-contained file in rollback-journal mode.
    bool copy_to(const std::filesystem::path& dest, std::string& error);

    // Writes every change as one transaction: all of them reach the disk, or none. Fails only on
    // a ReadWrite file that cannot take writes now (disk full, I/O error, locked by another
    // program), leaving the file as it was.
    bool write(const PrefChanges& changes, std::string& error);
    // How long a write waits for another program's lock before it fails: at first a short lock
    // is waited out, but not by a file found locked at open, whose writes are retried instead.
    void set_lock_wait(int milliseconds);
    int lock_wait() const { return lock_wait_ms_; }
    bool writable() const { return put_ != nullptr; }

private:
    explicit PrefsFile(SqliteDb db) : db_(std::move(db)) {}
    bool run(sqlite3_stmt* stmt, std::string& error);
    bool apply(const PrefChanges& changes, std::string& error);

    SqliteDb db_;  // declared first so the statements are finalised before it closes
    SqliteStatement put_;    // null on a ReadOnly file
    SqliteStatement erase_;
    int lock_wait_ms_ = 0;
};

}  // namespace platform
