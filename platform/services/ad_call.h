#pragma once
// One line of the local ad service's record: a call the game made, an event it was handed, or a
// load that completed. Tests and the runner's report read the record in order.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

struct AdCall {
    double time = 0;   // real seconds
    std::string name;  // "show_banner", "event:interstitial_closed", "interstitial_loaded", ...
    std::optional<int> placement;
    std::optional<bool> consent;   // initialise
    std::optional<uint32_t> view;  // banner operations
    std::optional<bool> result;    // answers of the ready checks

    // "show_banner view=2 placement=4", "is_interstitial_ready placement=27 -> true"; no time,
    // so tests can compare sequences.
    std::string text() const;
    // {"time":1.5,"name":"show_banner","placement":4,"view":2}; absent parts are left out.
    nlohmann::ordered_json to_json() const;
};

}  // namespace platform
