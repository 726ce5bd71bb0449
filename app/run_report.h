#pragma once
// The JSON summary of a run that --report writes at exit; its fields are listed in the README.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/world.h"

namespace app {

struct ReportInputs {
    platform::World& world;
    std::string_view ended_by;
    int exit_code;
    uint32_t seed;
    nlohmann::ordered_json script;  // the script player's outcomes
    nlohmann::ordered_json watch;   // watched objects, taken before the world was torn down
};

inline constexpr std::size_t kReportLogLines = 200;

nlohmann::ordered_json build_report(const ReportInputs& in);

// The state of the objects at `paths` now: [{"path": "Car", "active": true, "position": [x, y, z],
// "rotation": [x, y, z]}], world position and Euler angles; {"path": ..., "active": false} when no
// active object is there.
nlohmann::ordered_json watch_objects(platform::World& world, const std::vector<std::string>& paths);

}  // namespace app
