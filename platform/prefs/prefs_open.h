#pragma once
// Opens the data folder's preferences file. A damaged file is set aside beside itself
// (prefs.sqlite.damaged-<UTC time>) and the last good copy, prefs.sqlite.bak, is put back if it
// is sound; a missing or empty file beside a copy that holds keys is restored from it too.
// Otherwise the store starts as a first run. Each open that finds the file sound refreshes that
// copy, so it is only ever replaced by a store that passed its integrity check, never by an
// empty one while it holds keys. A file that cannot be written (read-only folder, I/O error) is
// still read. Every problem is one error line `prefs: [file] what happened` and, where the
// player's progress is concerned, one notice for the player; nothing here throws.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs/pref_value.h"
#include "platform/prefs/prefs_file.h"

namespace platform {

inline constexpr const char* kPrefsFileName = "prefs.sqlite";
inline constexpr const char* kPrefsBackupName = "prefs.sqlite.bak";

// Held while a copy of the game uses the data folder, so a second copy cannot write beside it.
class FolderLock {
public:
    FolderLock() = default;
    explicit FolderLock(int fd) : fd_(fd) {}
    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    ~FolderLock();

private:
    int fd_ = -1;
};

struct PrefsStore {
    std::unique_ptr<PrefsFile> file;  // null when the values can only live in memory this run
    FolderLock lock;
    bool other_copy = false;           // another copy of the game holds the folder
    std::vector<std::string> notices;  // what the player is told, once each
};

// The store with its values in `values`; `values` also holds whatever could be read when the
// file cannot be written (the file itself, or the last good copy).
PrefsStore open_prefs_store(const std::filesystem::path& data_dir, Log& log, PrefMap& values);

}  // namespace platform
