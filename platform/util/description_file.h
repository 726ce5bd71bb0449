#pragma once
// The shape the engine's description files share, {"sounds": {"name": {...}, ...}}: one table of
// named entries, each read by the file's own reader. A fault in an entry names the entry and
// refuses the whole file, so a half-read file never replaces a good one.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// What an entry's reader throws: what is wrong, without the entry's name.
struct EntryFault {
    std::string text;
};

// Throws EntryFault naming the first key of `entry` that is not one of `keys`.
void only_keys(const nlohmann::json& entry, std::initializer_list<const char*> keys);

// Reads every entry of `file[table]` through `read(name, value)`, which throws EntryFault. On
// success `out` holds them all; on the first fault `out` is left as it was and `error` says
// which entry (`kind` names one, "sound") and what is wrong.
template <class Entry, class Read>
bool read_description_file(const nlohmann::json& file, const char* table, const char* kind,
                           Read read, std::vector<Entry>& out, std::string& error) {
    if (!file.is_object() || file.size() != 1 || !file.contains(table) ||
        !file[table].is_object()) {
        error = std::string("expected {\"") + table + "\": {\"name\": {...}, ...}}";
        return false;
    }
    std::vector<Entry> entries;
    for (const auto& [name, value] : file[table].items()) {
        try {
            if (name.empty()) throw EntryFault{std::string("a ") + kind + " needs a name"};
            entries.push_back(read(name, value));
        } catch (const EntryFault& f) {
            error = std::string(kind) + " \"" + name + "\": " + f.text;
            return false;
        }
    }
    out = std::move(entries);
    return true;
}

}  // namespace platform
