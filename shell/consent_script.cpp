/*
 * Drives the consent dialog from three integer preferences: whether the question is closed, the
 * answer itself, and a mark for arriving from another scene. At start they decide whether time is
 * frozen and the dialog shown. The three answer buttons share one path that restarts time, stores
 * the choice and passes it to the ads manager if there is one.
 */
#include "shell/consent_script.h"

#include "core/saved_state.h"
#include "platform/engine_services.h"
#include "platform/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/type_info.h"
#include "platform/util/number_text.h"
#include "platform/world.h"
#include "services/ads_manager.h"

namespace game {

TOLVANEER_DESCRIBE(ConsentScript, "ConsentScript") {
    d.field("PrivacyPolicy", &ConsentScript::PrivacyPolicy)
        .field("dialog", &ConsentScript::dialog)
        .operation("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
        .operation("ShowConsentDialog", &ConsentScript::ShowConsentDialog)
        .operation("Yes", &ConsentScript::Yes)
        .operation("No", &ConsentScript::No)
        .operation("Decline", &ConsentScript::Decline);
}

// A key that was never written reads as the default 0, so a fresh install counts as not yet asked.
bool ConsentScript::showConsent(const platform::Preferences& prefs) {
    return prefs.get_int(keys::kShowConsent, 0) == 0;
}

bool ConsentScript::getuserconsent(const platform::Preferences& prefs) {
    return prefs.get_int(keys::kSetConsent, 0) != 0;
}

platform::Preferences& ConsentScript::prefs() const { return world().prefs(); }

void ConsentScript::start() {
    const bool open = showConsent(prefs());
    world().set_time_scale(open ? 0 : 1);
    if (prefs().get_int(keys::kComingFromOtherScene, 0) == 0) {
        if (dialog) dialog->set_active(open);
        if (!open)
            debug_log(prefs().get_int(keys::kSetConsent, 0) == 1 ? "Consent Given as True"
                                                                 : "Consent Given as False");
        debug_log("Initailizing start called...");
    }
    // The mark counts for one start only. Clearing it after the check above lets the next start
    // set the dialog again.
    clear_coming_from_other_scene();
}

// Preferences outlive the run, so a mark left at 1 would make the next launch skip the dialog step
// in start.
void ConsentScript::on_application_quit() { clear_coming_from_other_scene(); }

void ConsentScript::clear_coming_from_other_scene() {
    if (prefs().get_int(keys::kComingFromOtherScene, 0) == 1)
        prefs().set_int(keys::kComingFromOtherScene, 0);
}

void ConsentScript::openPrivacyPolicy() {
    prefs().set_int(keys::kShowConsent, 1);
    world().system<platform::Services>().device().open_url(PrivacyPolicy);
}

void ConsentScript::ShowConsentDialog() {
    if (dialog) dialog->set_active(true);
}

void ConsentScript::Yes() { answer("Yes", true, 1); }
void ConsentScript::No() { answer("No", true, 0); }
// A decline stores a no but leaves the question open, so the next start asks again.
void ConsentScript::Decline() { answer("Decline", false, 0); }

// Yes writes showConsent 1 and setConsent 1, No writes 1 and 0, and Decline writes only setConsent
// 0, leaving showConsent as it was.
void ConsentScript::answer(const char* button, bool closes_question, int consent) {
    world().set_time_scale(1);
    if (dialog) dialog->set_active(false);
    if (closes_question) prefs().set_int(keys::kShowConsent, 1);
    prefs().set_int(keys::kSetConsent, consent);
    if (AdsManager::Instance) AdsManager::Instance->apply_consent(consent == 1);
    debug_log(std::string("Consent: ") + button + " pressed Consent Given " +
              platform::to_text(prefs().get_int(keys::kSetConsent, 0)));
}

}  // namespace game
