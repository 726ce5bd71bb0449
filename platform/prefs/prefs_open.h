#pragma once
// Opens the data folder's preferences file. A damaged file is set aside beside itself
// (prefs.sqlite.damaged-<UTC time>) and the last good copy, prefs.sqlite.bak, is put back if it
// is sound; otherwise the store starts as a first run. Each successful open refreshes that copy.
// Every problem is one error line `prefs: [file] what happened`; nothing here throws.
#include <filesystem>
#include <memory>

#include "platform/log.h"
#include "platform/prefs/pref_value.h"
#include "platform/prefs/prefs_file.h"

namespace platform {

inline constexpr const char* kPrefsFileName = "prefs.sqlite";
inline constexpr const char* kPrefsBackupName = "prefs.sqlite.bak";

// The open file with its values in `values`, or null when the store can only live in memory for
// this run; `values` then holds whatever could still be read (the last good copy, or nothing).
std::unique_ptr<PrefsFile> open_prefs_store(const std::filesystem::path& data_dir, Log& log, PrefMap& values);

}  // namespace platform
