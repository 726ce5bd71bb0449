#pragma once
// The persistent preferences store: key -> 32-bit integer or text, kept in prefs.sqlite in the
// data folder. Reads come from a copy in memory loaded at open, and see every write at once.
//
// One transaction per frame: the writes are held as pending changes until commit(), which the
// engine calls at the end of every frame (and at once before a scene load, on quit and when the
// window loses focus). Everything one frame wrote reaches the disk together or not at all, so
// what a handler writes together (the coins and the car they bought, the daily claim and its
// coins, a won level's mark, unlock and pay) can never be half saved.
//
// When the file cannot take the changes now (full disk, I/O error, a lock held by another
// program) they stay pending, the game plays on with them, and every later commit tries again.
// A store that cannot be written at all (read-only folder, another copy of the game on the same
// folder) is read and played with; its changes live in memory for the run. Each kind of trouble
// is one error line in the log and one notice for the player, taken by take_notices().
//
// A value read as the wrong type (or an odd stored value) gives the caller's default and one
// error line per key. Used from the game thread only.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/prefs/pref_value.h"
#include "platform/prefs/prefs_file.h"
#include "platform/prefs/prefs_open.h"

namespace platform {

struct PrefEntry {
    std::string key;
    PrefValue value;
    bool operator==(const PrefEntry&) const = default;
};

class Preferences {
public:
    Preferences(std::filesystem::path data_dir, Log& log);
    // Commits what is still pending.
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

    // Writes the pending changes as one transaction. True when nothing is left pending.
    bool commit();
    bool has_pending() const { return !pending_.empty(); }

    // Messages for the player about their progress (restored, cannot be saved), each once;
    // the engine shows them on screen.
    std::vector<std::string> take_notices() { return std::exchange(notices_, {}); }

    // False when changes cannot reach the file in this run and live in memory.
    bool persistent() const { return store_.file != nullptr; }
    // Another copy of the game is using the data folder: this one reads it and saves nothing.
    bool used_by_another_copy() const { return store_.other_copy; }
    const std::filesystem::path& path() const { return path_; }

private:
    void store(std::string_view key, PrefValue value);
    void report_mismatch(const std::string& key, const PrefValue& held, std::string_view wanted,
                         std::string_view def) const;

    Log& log_;
    std::filesystem::path path_;
    PrefMap values_;
    PrefsStore store_;
    PrefChanges pending_;
    bool failing_ = false;  // the last commit failed; said once until one succeeds
    std::vector<std::string> notices_;
    mutable std::set<std::string, std::less<>> reported_;  // keys whose mismatch is logged already
};

}  // namespace platform
