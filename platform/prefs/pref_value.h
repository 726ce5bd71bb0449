#pragma once
// What a preference key holds. The game writes only 32-bit integers and text; anything else found
// in the file (a real, a blob, null, an integer outside the 32-bit range) is kept as it is and
// reads as the caller's default.
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace platform {

// A stored value the game never writes, described for the log and the runner's report.
struct OddPrefValue {
    std::string what;  // "a real number", "a blob", "null", "an integer outside the 32-bit range"
    bool operator==(const OddPrefValue&) const = default;
};

using PrefValue = std::variant<int, std::string, OddPrefValue>;

// Every key and its value, ordered by key.
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

}  // namespace platform
