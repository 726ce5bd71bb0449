#pragma once
// The persistent preferences store: key -> 32-bit integer or text, kept in prefs.sqlite in the
// data folder. Reads come from a copy in memory loaded at open; every write goes to the file at
// once as its own transaction and has reached the disk when it returns. A value read as the
// wrong type (or an odd stored value) gives the caller's default and one error line per key.
// If the file cannot be used at all, the store keeps working in memory and says so in the log.
// Used from the game thread only.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/prefs/pref_value.h"

namespace platform {

class PrefsFile;

struct PrefEntry {
    std::string key;
    PrefValue value;
    bool operator==(const PrefEntry&) const = default;
};

class Preferences {
public:
    Preferences(std::filesystem::path data_dir, Log& log);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int get_int(std::string_view key, int def = 0) const;
    void set_int(std::string_view key, int value);
    std::string get_string(std::string_view key, std::string_view def = "") const;
    void set_string(std::string_view key, std::string_view value);
    // Absent: `def`; present: true only when it holds the integer 1.
    bool get_bool(std::string_view key, bool def) const;
    bool has_key(std::string_view key) const;
    void delete_key(std::string_view key);

    // Every key with its value, ordered by key, for reports.
    std::vector<PrefEntry> all() const;

    // False when the file could not be opened and values live in memory for this run.
    bool persistent() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

private:
    void store(std::string_view key, PrefValue value);
    void report_mismatch(const std::string& key, const PrefValue& held, std::string_view wanted,
                         std::string_view def) const;

    Log& log_;
    std::filesystem::path path_;
    PrefMap values_;
    std::unique_ptr<PrefsFile> file_;
    mutable std::set<std::string, std::less<>> reported_;  // keys whose mismatch is logged already
};

}  // namespace platform
