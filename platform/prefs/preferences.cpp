#include "platform/prefs/preferences.h"

#include <fmt/format.h>

#include <utility>

#include "platform/prefs/prefs_file.h"
#include "platform/prefs/prefs_open.h"

namespace platform {
namespace {

std::string describe(const PrefValue& v) {
    if (std::holds_alternative<int>(v)) return "an integer";
    if (std::holds_alternative<std::string>(v)) return "text";
    return std::get<OddPrefValue>(v).what;
}

}  // namespace

Preferences::Preferences(std::filesystem::path data_dir, Log& log)
    : log_(log), path_(data_dir / kPrefsFileName), file_(open_prefs_store(data_dir, log, values_)) {}

Preferences::~Preferences() = default;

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

bool Preferences::get_bool(std::string_view key, bool def) const { return get_int(key, def ? 1 : 0) == 1; }

bool Preferences::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::set_int(std::string_view key, int value) { store(key, value); }

void Preferences::set_string(std::string_view key, std::string_view value) { store(key, std::string(value)); }

void Preferences::store(std::string_view key, PrefValue value) {
    if (file_) {
        std::string error;
        const bool saved = std::holds_alternative<int>(value) ? file_->put(key, std::get<int>(value), error)
                                                               : file_->put(key, std::get<std::string>(value), error);
        if (!saved)
            log_.error(fmt::format("prefs: [{}] \"{}\" could not be saved ({}); the new value is kept in memory",
                                   path_.string(), key, error));
    }
    if (const auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
    if (const auto it = values_.find(key); it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

void Preferences::delete_key(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    if (file_) {
        std::string error;
        if (!file_->erase(key, error))
            log_.error(fmt::format("prefs: [{}] \"{}\" could not be deleted ({}); it is gone for this run only",
                                   path_.string(), key, error));
    }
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
