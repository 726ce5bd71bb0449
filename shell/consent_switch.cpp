/*
 * Keeps no answer of its own: the label and each flip read the stored preference, so this switch
 * and the splash prompt work on one state. A toggle stores the new value before refreshing the
 * label, because the label is read back from the store.
 */
#include "shell/consent_switch.h"

#include "core/saved_state.h"
#include "platform/prefs/preferences.h"
#include "platform/type_info.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "services/ads_manager.h"
#include "shell/consent_script.h"

namespace game {

TOLVANEER_DESCRIBE(ConsentSwitch, "ConsentSwitch") {
    d.field("label", &ConsentSwitch::label).operation("Toggle", &ConsentSwitch::Toggle);
}

void ConsentSwitch::on_enable() { show(); }

void ConsentSwitch::Toggle() {
    auto& prefs = world().prefs();
    const bool given = !ConsentScript::getuserconsent(prefs);
    prefs.set_int(keys::kSetConsent, given ? 1 : 0);
    prefs.set_int(keys::kShowConsent, 1);
    if (AdsManager::Instance) AdsManager::Instance->apply_consent(given);
    show();
}

void ConsentSwitch::show() {
    if (label)
        label->text = ConsentScript::getuserconsent(world().prefs()) ? kGivenText : kRefusedText;
}

}  // namespace game
