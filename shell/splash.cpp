/*
 * Runs two timed sequences that both end by loading the menu scene: one from the first frame, one
 * from a retry that finds a network. Each turns the consent prompt on and then waits in scaled
 * seconds, so a prompt that freezes time holds back the load until it is answered.
 */
#include "shell/splash.h"

#include "core/saved_state.h"
#include "platform/engine_services.h"
#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/ui/tween_toggle.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(splash, "splash") {
    d.field("fadePanel", &splash::fadePanel)
        .field("Consent", &splash::Consent)
        .field("loading", &splash::loading)
        .field("InternetConnectionPopup", &splash::InternetConnectionPopup)
        .field("connecting", &splash::connecting)
        .operation("RetryConnection", &splash::RetryConnection)
        .routine("start", &splash::start_sequence)
        .routine("WaitforConnecting", &splash::WaitforConnecting);
}

void splash::start() { start_routine(&splash::start_sequence); }

// The waits add up to 2 + 1 + 1 + 2.5 = 6.5 seconds, the value of kHandOverSeconds, so a changed
// wait needs that constant changed too.
platform::Routine splash::start_sequence() {
    toggle_fade();
    co_await platform::wait_seconds(2);
    co_await platform::wait_seconds(1);
    show(loading, true);
    show(connecting, false);
    co_await platform::wait_seconds(1);
    // Has to precede the last wait: the load follows that wait directly, and only a prompt already
    // active can stop it.
    show(Consent, true);
    co_await platform::wait_seconds(2.5);
    load_menu();
}

void splash::RetryConnection() {
    // The device answers for carrier data and the local network at once.
    if (world().system<platform::Services>().device().network_reachable())
        start_routine(&splash::WaitforConnecting);
    else
        show(InternetConnectionPopup, true);
}

// The two fade toggles cancel out, so the tween ends in the state it had before the retry, with
// the popup hidden between them.
platform::Routine splash::WaitforConnecting() {
    co_await platform::wait_seconds(2);
    toggle_fade();
    show(InternetConnectionPopup, false);
    co_await platform::wait_seconds(1);
    toggle_fade();
    show(connecting, false);
    show(loading, true);
    co_await platform::wait_seconds(1);
    show(Consent, true);
    co_await platform::wait_seconds(2.5);
    load_menu();
}

void splash::toggle_fade() {
    if (!fadePanel) return;
    if (auto* tween = fadePanel->get_component<platform::TweenToggle>()) tween->toggle();
}

void splash::load_menu() {
    debug_log("Internet Is reachable");
    world().load_scene(scenes::kMainMenuBuildIndex);
}

}  // namespace game
