#include "platform/prefs/prefs_file.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <system_error>

#include "platform/prefs/prefs_disk.h"

namespace platform {
namespace {

// The value column has no declared type, so SQLite keeps each value as it was bound.
constexpr const char* kCreateTable = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)";

PrefsOpen classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return PrefsOpen::Damaged;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return PrefsOpen::ReadOnly;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return PrefsOpen::Busy;
        default:
            return PrefsOpen::Unavailable;
    }
}

PrefsOpen fail(sqlite3* db, int rc, std::string& error) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return classify(rc);
}

int prepare(sqlite3* db, const char* sql, SqliteStatement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    out.reset(raw);
    return rc;
}

std::string column_string(sqlite3_stmt* s, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// Runs a statement whose first row's first column is text ("wal", "ok"); SQLITE_OK on success.
int first_text(sqlite3* db, const char* sql, std::string& out) {
    SqliteStatement s;
    int rc = prepare(db, sql, s);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        out = column_string(s.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

PrefValue column_value(sqlite3_stmt* s, int col) {
    switch (sqlite3_column_type(s, col)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(s, col);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return OddPrefValue{"an integer outside the 32-bit range"};
            return static_cast<int>(v);
        }
        case SQLITE_TEXT:
            return column_string(s, col);
        case SQLITE_FLOAT:
            return OddPrefValue{"a real number"};
        case SQLITE_BLOB:
            return OddPrefValue{"a blob"};
        default:
            return OddPrefValue{"null"};
    }
}

// Checks that the file holds our table, laid out as we create it, or is new and holds nothing.
PrefsOpen check_layout(sqlite3* db, bool& is_new, std::string& error) {
    SqliteStatement s;
    int rc = prepare(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid", s);
    if (rc != SQLITE_OK) return fail(db, rc, error);
    std::string layout;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        layout += column_string(s.get(), 0) + " " + column_string(s.get(), 1) + " " +
                  std::to_string(sqlite3_column_int(s.get(), 2)) + " " +
                  std::to_string(sqlite3_column_int(s.get(), 3)) + ";";
    }
    if (rc != SQLITE_DONE) return fail(db, rc, error);
    is_new = false;
    if (layout == "key TEXT 1 1;value  0 0;") return PrefsOpen::Ok;
    if (!layout.empty()) {
        error = "the preferences table is not laid out as expected";
        return PrefsOpen::Damaged;
    }
    std::string objects;
    rc = first_text(db, "SELECT count(*) FROM sqlite_master", objects);
    if (rc != SQLITE_OK) return fail(db, rc, error);
    if (objects != "0") {
        error = "the database holds no preferences table";
        return PrefsOpen::Damaged;
    }
    is_new = true;
    return PrefsOpen::Ok;
}

PrefsOpen load(sqlite3* db, PrefMap& values, std::string& error) {
    SqliteStatement s;
    int rc = prepare(db, "SELECT key, value FROM prefs", s);
    if (rc != SQLITE_OK) return fail(db, rc, error);
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        values.insert_or_assign(column_string(s.get(), 0), column_value(s.get(), 1));
    if (rc != SQLITE_DONE) {
        values.clear();
        return fail(db, rc, error);
    }
    return PrefsOpen::Ok;
}

int bind_text(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// "file:" followed by the path with every byte a URI gives a meaning to escaped.
std::string immutable_uri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (const char c : path.string()) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '.' || c == '-' || c == '_')
            uri += c;
        else
            uri += fmt::format("%{:02X}", u);
    }
    return uri + "?immutable=1";
}

}  // namespace

void SqliteClose::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteFinalize::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

PrefsFile::~PrefsFile() = default;

PrefsOpen PrefsFile::open(const std::filesystem::path& path, Mode mode, std::unique_ptr<PrefsFile>& file,
                          PrefMap& values, std::string& error) {
    file.reset();
    values.clear();
    const bool writing = mode == Mode::ReadWrite;
    const std::string name = mode == Mode::AsItIs ? immutable_uri(path) : path.string();
    const int flags = writing                ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : mode == Mode::AsItIs ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                             : SQLITE_OPEN_READONLY;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, prefs_vfs_name());
    SqliteDb db(raw);  // a handle comes back even when opening fails, and must be closed
    if (rc != SQLITE_OK) return fail(db.get(), rc, error);
    // SQLite falls back to reading only when the file refuses writes; every write would then fail.
    if (writing && sqlite3_db_readonly(db.get(), "main") == 1) {
        error = "the file refuses writes";
        return PrefsOpen::ReadOnly;
    }
    sqlite3_busy_timeout(db.get(), kPrefsLockWaitMs);
    // Closing the last connection would copy the journal into the file: not into one found damaged,
    // which must be set aside as it is, together with its journal.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Checked before anything is written, so a file that is not ours is set aside as it was found.
    // The full check, indexes included: the quick one misses a key index out of step with its
    // table, and writes to such a file are silently lost.
    std::string text;
    rc = first_text(db.get(), "PRAGMA integrity_check(1)", text);
    if (rc != SQLITE_OK) return fail(db.get(), rc, error);
    if (text != "ok") {
        error = "failed its integrity check (" + text + ")";
        return PrefsOpen::Damaged;
    }
    bool is_new = false;
    if (const PrefsOpen layout = check_layout(db.get(), is_new, error); layout != PrefsOpen::Ok) return layout;
    if (is_new && !writing) {
        error = "the database holds no preferences table";
        return PrefsOpen::Damaged;
    }
    bool held = false;
    if (writing) {
        // A full sync of the journal at every commit: a write that returned survives a crash of
        // the process and a loss of power.
        rc = first_text(db.get(), "PRAGMA journal_mode=WAL", text);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(db.get(), rc, error);
        // Taking the write lock proves writes will work: with an unusable shared-memory index
        // SQLite opens the file but refuses every write.
        rc = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && is_new) rc = sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
        // Another program holds the write lock of a file of ours: read it now, write later.
        held = (rc & 0xff) == SQLITE_BUSY && !is_new;
        if (rc != SQLITE_OK) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && !held) {
            // The file itself takes writes (checked above), so the index is what refuses them.
            const PrefsOpen status = fail(db.get(), rc, error);
            return status == PrefsOpen::ReadOnly ? PrefsOpen::Unavailable : status;
        }
    }
    if (const PrefsOpen loaded = load(db.get(), values, error); loaded != PrefsOpen::Ok) return loaded;

    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    std::unique_ptr<PrefsFile> opened(new PrefsFile(std::move(db)));
    opened->set_lock_wait(held ? 0 : kPrefsLockWaitMs);
    if (writing) {
        SqliteStatement put, erase;
        rc = prepare(opened->db_.get(),
                     "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                     put);
        if (rc == SQLITE_OK) rc = prepare(opened->db_.get(), "DELETE FROM prefs WHERE key = ?1", erase);
        if (rc != SQLITE_OK) {
            values.clear();
            return fail(opened->db_.get(), rc, error);
        }
        opened->put_.reset(put.release());
        opened->erase_.reset(erase.release());
    }
    file = std::move(opened);
    return PrefsOpen::Ok;
}

bool PrefsFile::copy_to(const std::filesystem::path& dest, std::string& error) {
    std::filesystem::path temp = dest;
    temp += ".new";
    std::filesystem::path temp_journal = temp;
    temp_journal += "-journal";
    std::error_code ec;
    std::filesystem::remove(temp, ec);  // left by a run that stopped half-way
    std::filesystem::remove(temp_journal, ec);

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             prefs_vfs_name());
    SqliteDb out(raw);
    if (rc == SQLITE_OK) {
        if (sqlite3_backup* backup = sqlite3_backup_init(out.get(), "main", db_.get(), "main")) {
            rc = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finish : rc;
        } else {
            rc = sqlite3_errcode(out.get());
        }
    }
    // The copied header says WAL like its source; the copy is only ever read, so it is kept as
    // one file with no journal beside it. Each of these steps syncs the copy before it returns.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(out.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(out.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = out ? sqlite3_errmsg(out.get()) : sqlite3_errstr(rc);
    out.reset();
    if (rc == SQLITE_OK && prefs_rename(temp, dest, error) &&
        prefs_sync_folder(dest.parent_path(), error))
        return true;
    std::filesystem::remove(temp, ec);
    std::filesystem::remove(temp_journal, ec);
    return false;
}

bool PrefsFile::run(sqlite3_stmt* stmt, std::string& error) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_.get());
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

void PrefsFile::set_lock_wait(int milliseconds) {
    lock_wait_ms_ = milliseconds;
    sqlite3_busy_timeout(db_.get(), milliseconds);
}

bool PrefsFile::apply(const PrefChanges& changes, std::string& error) {
    for (const auto& [key, value] : changes) {
        sqlite3_stmt* s = value ? put_.get() : erase_.get();
        bind_text(s, 1, key);
        if (value && std::holds_alternative<int>(*value))
            sqlite3_bind_int(s, 2, std::get<int>(*value));
        else if (value)
            bind_text(s, 2, std::get<std::string>(*value));
        if (!run(s, error)) return false;
    }
    return true;
}

bool PrefsFile::write(const PrefChanges& changes, std::string& error) {
    if (!put_) {
        error = "the file is open for reading only";
        return false;
    }
    if (changes.empty()) return true;
    int rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_.get());
        return false;
    }
    if (apply(changes, error)) {
        rc = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return true;
        error = sqlite3_errmsg(db_.get());
    }
    // A failed commit may leave the transaction open; nothing of it may stay.
    if (!sqlite3_get_autocommit(db_.get()))
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

}  // namespace platform
