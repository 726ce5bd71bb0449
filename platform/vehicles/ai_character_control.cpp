/*
 * Sends the target's position again on each update, so the agent tracks a moving target, and
 * resets the path once there is no target.
 */
#include "platform/vehicles/ai_character_control.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/vehicles/navigation_agent.h"

namespace platform {

TOLVANEER_DESCRIBE(AiCharacterControl, "AiCharacterControl") {
    d.field("target", &AiCharacterControl::target).field("agent", &AiCharacterControl::agent);
}

void AiCharacterControl::start() {
    // An agent that is already set is kept.
    if (!agent) agent = get_component<NavigationAgent>();
}

void AiCharacterControl::update() {
    if (!agent) return;
    if (target)
        agent->set_destination(target->transform().position());
    else
        agent->reset_path();
}

}  // namespace platform
