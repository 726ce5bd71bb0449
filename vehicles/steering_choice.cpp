/*
 * Saves and restores the steering preference and applies it to the HUD. start reads the choice
 * once through stored_steering, so a later store_steering does not by itself change what is shown.
 */
#include "vehicles/steering_choice.h"

#include <string>

#include "core/saved_state.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(SteeringChoice, "SteeringChoice") {
    d.field("steeringButtons", &SteeringChoice::steeringButtons)
        .field("dragZone", &SteeringChoice::dragZone);
}

Steering stored_steering(const platform::Preferences& prefs, platform::Log& log) {
    // With nothing stored the default 0 equals Steering::Buttons, so no error is logged.
    const int stored = prefs.get_int(keys::kControls, 0);
    if (stored == static_cast<int>(Steering::Drag)) return Steering::Drag;
    if (stored != static_cast<int>(Steering::Buttons))
        log.error("controls: stored steering choice " + std::to_string(stored) +
                  " is neither 0 (buttons) nor 1 (drag); the steering buttons show");
    return Steering::Buttons;
}

void store_steering(platform::Preferences& prefs, Steering choice) {
    prefs.set_int(keys::kControls, static_cast<int>(choice));
}

void SteeringChoice::start() {
    const bool drag = stored_steering(world().prefs(), world().log()) == Steering::Drag;
    // The buttons and the drag zone get opposite states, and empty references are skipped.
    for (const auto& button : steeringButtons)
        if (button) button->set_active(!drag);
    if (dragZone) dragZone->set_active(drag);
}

}  // namespace game
