/*
 * Opens a quit prompt on the back key, freezes time and starts a routine that asks for a banner
 * and an interstitial. The exitcall flag ties the steps together: opening sets it and is refused
 * while it is set, closing needs it and clears it. The panel can only be toggled, not set, so this
 * pairing keeps its visible state in step with the flag.
 */
#include "shell/exit.h"

#include "platform/engine_services.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/type_info.h"
#include "platform/ui/tween_toggle.h"
#include "platform/world.h"
#include "services/ads_manager.h"
#include "services/analytics_events.h"

namespace game {

TOLVANEER_DESCRIBE(exit, "exit") {
    d.field("ExitPanel", &exit::ExitPanel)
        .operation("Exit", &exit::Exit)
        .operation("exitclose", &exit::exitclose)
        .operation("Quit", &exit::Quit)
        .routine("ExitAd", &exit::ExitAd);
}

void exit::start() {
    if (instanc) {
        game_object().destroy();
        return;
    }
    instanc = game_object();
}

void exit::update() {
    const auto* input = world().find_system<platform::Input>();
    // A back press while the prompt is open is ignored; it does not close the prompt.
    if (input && input->back_key_down() && !exitcall) Exit();
}

void exit::Exit() {
    if (exitcall) return;
    toggle_panel();
    exitcall = true;
    world().set_time_scale(0);
    closepanel = false;
    send_analytics_event(world(), "MainMenuEvents", "ButtonClick", "Quit");
    // Time is already at scale 0 here, so the routine waits by frame; a wait in scaled seconds
    // would stand still until the prompt closed.
    start_routine(&exit::ExitAd);
}

platform::Routine exit::ExitAd() {
    // The break belongs to the frame after the opening.
    co_await platform::next_frame();
    if (AdsManager::Instance) {
        AdsManager::Instance->SHOW_BANNER(AdPlacement::AppExit);
        AdsManager::Instance->SHOW_INTERTITIAL(AdPlacement::AppExit);
    }
    debug_log("Exit AD");
}

void exit::exitclose() {
    // Only an open prompt closes: a close before the first opening would otherwise toggle the
    // hidden panel open and unfreeze a game that someone else froze.
    if (!closepanel && exitcall) {
        closepanel = true;
        exitcall = false;
        toggle_panel();
        world().set_time_scale(1);
    }
    // Outside the check above, so the menu banner is requested even when no prompt was open.
    if (AdsManager::Instance) AdsManager::Instance->SHOW_BANNER(AdPlacement::MainMenu);
}

void exit::Quit() { world().system<platform::Services>().device().quit(); }

void exit::toggle_panel() {
    if (!ExitPanel) return;
    if (auto* tween = ExitPanel->get_component<platform::TweenToggle>()) tween->toggle();
}

}  // namespace game
