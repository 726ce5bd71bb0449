#pragma once
// The consent question of the splash scene: Yes, No or Decline, stored in the preferences, and a
// link to the privacy page. While the question is open the prompt holds the time scale at 0, which
// is what keeps the splash waiting for an answer.
#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class GameObject;
class Preferences;
}  // namespace platform

namespace game {

class ConsentScript : public platform::Component {
    TOLVANEER_COMPONENT(ConsentScript)
public:
    std::string PrivacyPolicy;                   // web address of the privacy page
    platform::Ref<platform::GameObject> dialog;  // Yes, No, Decline and the privacy link

    // The question is still open: "showConsent" reads 0.
    static bool showConsent(const platform::Preferences& prefs);
    // The stored answer is a yes: "setConsent" reads non-zero.
    static bool getuserconsent(const platform::Preferences& prefs);

    void start() override;
    void on_application_quit() override;

    // Bound to the dialog's buttons.
    void openPrivacyPolicy();
    void ShowConsentDialog();
    void Yes();
    void No();
    void Decline();

private:
    platform::Preferences& prefs() const;
    // Lets the game run on, hides the dialog, stores the answer and logs it under `button`.
    void answer(const char* button, bool closes_question, int consent);
    void clear_coming_from_other_scene();
};

}  // namespace game
