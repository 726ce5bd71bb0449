/*
 * Keeps two maps in step: the values that reads answer from, and the changes the file has not
 * taken yet. Opening fills the first; a write or deletion updates both, so a read never touches
 * the disk. A commit hands the second map to the store file and empties it only on success, so
 * after a failure the next commit sends the same changes plus any newer ones.
 */
#include "platform/prefs/preferences.h"

#include <fmt/format.h>

#include <utility>

namespace platform {
namespace {

constexpr const char* kCannotSaveNotice =
    "Progress cannot be saved right now. The game keeps it and saves it when it can.";
// After a failure the next commits do not wait for a lock: they come every frame.
constexpr int kRetryLockWaitMs = 0;

std::string describe(const PrefValue& v) {
    if (std::holds_alternative<int>(v)) return "an integer";
    if (std::holds_alternative<std::string>(v)) return "text";
    return std::get<OddPrefValue>(v).what;
}

}  // namespace

// The open writes into values_ while store_ is being initialised, so values_ must stay declared
// before store_ in the class, or it would be filled before it is constructed.
Preferences::Preferences(std::filesystem::path data_dir, Log& log)
    : log_(log),
      path_(data_dir / kPrefsFileName),
      store_(open_prefs_store(data_dir, log, values_)) {
    notices_ = std::move(store_.notices);
}

Preferences::~Preferences() { commit(); }

bool Preferences::commit() {
    if (pending_.empty()) return true;
    if (!store_.file) return false;  // held in memory for the run, as the open said
    std::string error;
    if (store_.file->write(pending_, error)) {
        pending_.clear();
        // Tested apart from failing_: a file opened while another program held its lock starts
        // with a wait of 0, though no commit has failed.
        if (store_.file->lock_wait() != kPrefsLockWaitMs)
            store_.file->set_lock_wait(kPrefsLockWaitMs);
        if (failing_) {
            failing_ = false;
            log_.debug(fmt::format("prefs: [{}] saving again; the changes kept in memory are saved",
                                   path_.string()));
        }
        return true;
    }
    // Only the first failure in a row is logged and shown; a success resets failing_, so a later
    // failure is told again.
    if (!failing_) {
        failing_ = true;
        store_.file->set_lock_wait(kRetryLockWaitMs);
        log_.error(fmt::format(
            "prefs: [{}] {} change{} could not be saved ({}); they are kept in memory and saved "
            "when the file takes them",
            path_.string(), pending_.size(), pending_.size() == 1 ? "" : "s", error));
        notices_.push_back(kCannotSaveNotice);
    }
    return false;
}

int Preferences::get_int(std::string_view key, int def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    report_mismatch(it->first, it->second, "an integer", std::to_string(def));
    return def;
}

std::string Preferences::get_string(std::string_view key, std::string_view def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    report_mismatch(it->first, it->second, "text", fmt::format("\"{}\"", def));
    return std::string(def);
}

// The integer 2 reads as false even when def is true, while text or an odd value falls back to def
// through get_int.
bool Preferences::get_bool(std::string_view key, bool def) const { return get_int(key, def ? 1 : 0) == 1; }

bool Preferences::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::set_int(std::string_view key, int value) { store(key, value); }

void Preferences::set_string(std::string_view key, std::string_view value) { store(key, std::string(value)); }

void Preferences::store(std::string_view key, PrefValue value) {
    // One entry per key: setting 5 and then 7 before a commit leaves only 7 to write, and a set
    // after a deletion replaces the deletion.
    if (const auto it = pending_.find(key); it != pending_.end())
        it->second = value;
    else
        pending_.emplace(std::string(key), value);
    if (const auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
    if (const auto it = values_.find(key); it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

void Preferences::delete_key(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    // An empty optional marks a deletion. It is queued even for a key first set since the last
    // commit; deleting a row the file lacks changes nothing.
    if (const auto p = pending_.find(key); p != pending_.end())
        p->second.reset();
    else
        pending_.emplace(std::string(key), std::nullopt);
    values_.erase(it);
    if (const auto r = reported_.find(key); r != reported_.end()) reported_.erase(r);
}

std::vector<PrefEntry> Preferences::all() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back({key, value});
    return out;
}

void Preferences::report_mismatch(const std::string& key, const PrefValue& held, std::string_view wanted,
                                  std::string_view def) const {
    if (!reported_.insert(key).second) return;
    log_.error(fmt::format("prefs: [{}] \"{}\" holds {}, not {}; read as the default {}", path_.string(), key,
                           describe(held), wanted, def));
}

}  // namespace platform
