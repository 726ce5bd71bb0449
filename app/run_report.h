#pragma once
// The JSON summary of a run that --report writes at exit; its fields are listed in the README.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/world.h"

namespace app {

struct ReportInputs {
    platform::World& world;
    std::string_view ended_by;
    int exit_code;
    uint32_t seed;
    nlohmann::ordered_json script;  // the script player's outcomes
};

inline constexpr std::size_t kReportLogLines = 200;

nlohmann::ordered_json build_report(const ReportInputs& in);

}  // namespace app
