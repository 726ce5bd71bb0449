/*
 * Passes trigger contacts on as scene events. Entering and leaving both go through counts, so the
 * same two lists decide for both events.
 */
#include "vehicles/trigger_filter.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/type_info.h"

namespace game {

TOLVANEER_DESCRIBE(TriggerFilter, "TriggerFilter") {
    d.field("tagsToDetect", &TriggerFilter::tagsToDetect)
        .field("NameToDetect", &TriggerFilter::NameToDetect)
        .field("triggerEnter", &TriggerFilter::triggerEnter)
        .field("triggerExit", &TriggerFilter::triggerExit);
}

bool TriggerFilter::counts(const platform::GameObject& other) const {
    const auto listed = [](const std::vector<std::string>& list, const std::string& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    };
    // One match is enough: a listed tag counts whatever the name is, and an object listed by both
    // still invokes the event once per contact.
    return listed(tagsToDetect, other.tag()) || listed(NameToDetect, other.name());
}

void TriggerFilter::on_trigger_enter(platform::Collider& other) {
    if (counts(other.game_object())) triggerEnter.invoke();
}

void TriggerFilter::on_trigger_exit(platform::Collider& other) {
    if (counts(other.game_object())) triggerExit.invoke();
}

}  // namespace game
