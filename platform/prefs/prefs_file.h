#pragma once
// One SQLite preferences file: a single table of key -> value. Each write is its own transaction,
// committed with a full sync of the write-ahead journal before it returns.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/pref_value.h"
#include "platform/prefs/sqlite_handles.h"

namespace platform {

enum class PrefsOpen {
    Ok,
    Damaged,      // not a database, failed its integrity check, or not laid out as ours
    ReadOnly,     // the file or folder refuses writes
    Busy,         // another program holds the file's lock
    Unavailable,  // any other failure to open or read (missing folder, I/O error, locked)
};

class PrefsFile {
public:
    enum class Mode { ReadWrite, ReadOnly };

    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // Opens and checks `path` and loads every value into `values`. ReadWrite creates the file if
    // it is absent and puts it in WAL mode; ReadOnly requires an existing file laid out as ours.
    // On failure `file` stays empty and `error` says why.
    static PrefsOpen open(const std::filesystem::path& path, Mode mode, std::unique_ptr<PrefsFile>& file,
                          PrefMap& values, std::string& error);

    // A consistent copy of the whole database (the online backup API), written beside `dest` and
    // then renamed over it, so an earlier copy is never left half-written. The copy is a single
    // self-contained file in rollback-journal mode.
    bool copy_to(const std::filesystem::path& dest, std::string& error);

    // Writes fail only on a ReadWrite file that stopped taking writes (disk full, file removed).
    bool put(std::string_view key, int value, std::string& error);
    bool put(std::string_view key, std::string_view value, std::string& error);
    bool erase(std::string_view key, std::string& error);

private:
    explicit PrefsFile(SqliteDb db) : db_(std::move(db)) {}
    bool writable(std::string& error) const;
    bool run(sqlite3_stmt* stmt, std::string& error);

    SqliteDb db_;  // declared first so the statements are finalised before it closes
    SqliteStatement put_;    // null on a ReadOnly file
    SqliteStatement erase_;
};

}  // namespace platform
