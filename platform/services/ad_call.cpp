/*
 * Renders one ad record as a short line or as JSON, skipping the optional parts that were not set.
 */
#include "platform/services/ad_call.h"

namespace platform {

std::string AdCall::text() const {
    std::string out = name;
    // Presence is tested apart from the value, so a consent of false still prints "
    // consent=false".
    if (consent) out += *consent ? " consent=true" : " consent=false";
    if (view) out += " view=" + std::to_string(*view);
    if (placement) out += " placement=" + std::to_string(*placement);
    if (result) out += *result ? " -> true" : " -> false";
    return out;
}

nlohmann::ordered_json AdCall::to_json() const {
    nlohmann::ordered_json j;
    j["time"] = time;
    j["name"] = name;
    if (consent) j["consent"] = *consent;
    if (view) j["view"] = *view;
    if (placement) j["placement"] = *placement;
    if (result) j["result"] = *result;
    return j;
}

}  // namespace platform
