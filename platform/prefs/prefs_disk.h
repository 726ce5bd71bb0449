#pragma once
// Every file operation of the preferences store goes through here: SQLite's own reads, writes and
// syncs (through a thin layer over its default file system) and the store's renames and folder
// syncs. That gives tests one place to stop the disk at a chosen moment.
#include <filesystem>
#include <functional>
#include <string>

namespace platform {

// The name of the file-system layer to pass to sqlite3_open_v2.
const char* prefs_vfs_name();

// Test-only. How the store's disk misbehaves from now on; null (the default) for a sound disk.
struct PrefsDiskFaults {
    // Called right after each successful file sync, with its number counted from 1. A crash test
    // ends the process here, or sets `refuse_all`.
    std::function<void(int sync_number)> after_sync;
    bool refuse_all = false;  // every further open, read, write, sync and rename fails
    bool full = false;        // writes fail as on a full disk
    bool read_only = false;   // the folder and its files refuse to be written
    int syncs = 0;            // file syncs so far
};
void set_prefs_disk_faults(PrefsDiskFaults* faults);

// Renames `from` over `to`; false with `error` set on failure.
bool prefs_rename(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::string& error);
// Makes the folder's entries (a rename into it) reach the disk.
bool prefs_sync_folder(const std::filesystem::path& folder, std::string& error);

}  // namespace platform
