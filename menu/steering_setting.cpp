/*
 * Links the two steering buttons to the stored choice: a tap saves it and then redraws the label
 * and buttons, and enabling the widget redraws them from the preferences.
 */
#include "menu/steering_setting.h"

#include "platform/prefs/preferences.h"
#include "platform/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "vehicles/steering_choice.h"

namespace game {

TOLVANEER_DESCRIBE(SteeringSetting, "SteeringSetting") {
    d.field("buttonsButton", &SteeringSetting::buttonsButton)
        .field("dragButton", &SteeringSetting::dragButton)
        .field("label", &SteeringSetting::label)
        .operation("Buttons", &SteeringSetting::Buttons)
        .operation("Drag", &SteeringSetting::Drag);
}

// Reading on every enable picks up a choice stored while the widget was hidden.
void SteeringSetting::on_enable() { show(stored_steering(world().prefs(), world().log())); }

void SteeringSetting::Buttons() { choose(Steering::Buttons); }
void SteeringSetting::Drag() { choose(Steering::Drag); }

void SteeringSetting::choose(Steering choice) {
    store_steering(world().prefs(), choice);
    show(choice);
}

void SteeringSetting::show(Steering choice) {
    const bool drag = choice == Steering::Drag;
    if (label) label->text = drag ? kDragText : kButtonsText;
    // Each button is clickable only while the other choice is active: with Drag stored, the label
    // reads "Steering: Drag", buttonsButton responds and dragButton is greyed.
    if (buttonsButton) buttonsButton->interactable = drag;
    if (dragButton) dragButton->interactable = !drag;
}

}  // namespace game
