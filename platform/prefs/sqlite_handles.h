#pragma once
// Owning handles for an SQLite connection and a prepared statement.
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

struct SqliteClose {
    void operator()(sqlite3* db) const;
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt* stmt) const;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteClose>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

}  // namespace platform
