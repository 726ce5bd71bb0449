/*
 * Reveals the main menu at scene start, choosing the path from two static flags on MMController
 * that carry over between scene loads. With DirectLS set, the menu is opened within start and the
 * flag is used up. Otherwise a routine runs, and isSecondLoad separates the first entry from later
 * ones, which wait behind the fade.
 */
#include "shell/loading.h"

#include "menu/mm_controller.h"
#include "menu/sc_manager.h"
#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/ui/image.h"
#include "platform/world.h"
#include "ui/play_ui_anim.h"

namespace game {

TOLVANEER_DESCRIBE(loading, "loading") {
    d.field("Mainmenu", &loading::Mainmenu)
        .field("fadePanel", &loading::fadePanel)
        .field("disclaimer", &loading::disclaimer)
        .routine("st", &loading::st)
        .routine("Fade", &loading::Fade);
}

void loading::start() {
    // Must come before the routine: st waits in scaled seconds, and at scale 0 its one-second wait
    // would never end.
    world().set_time_scale(1);
    if (MMController::DirectLS)
        DirectLS();
    else
        start_routine(&loading::st);
    // Plays on both paths; on a later entry st plays it twice more, before and after its
    // one-second wait.
    play_fade_panel();
}

void loading::DirectLS() {
    debug_log("notads");
    if (disclaimer) disclaimer->set_active(false);
    hide_backdrop();
    if (MMController* menu = MMController::Instance.get()) menu->Start_MainMenu();
    if (Mainmenu)
        if (auto* menu = Mainmenu->get_component<MMController>(); menu && menu->MMPanel)
            menu->MMPanel->set_active(true);
    // Used up here, so the next start goes through st unless the flag is set again.
    MMController::DirectLS = false;
    if (MMController* menu = MMController::Instance.get())
        MMController::animate_items(menu->MMItems);
    // On the menu's first frame the rate-us manager of a run that began in a level has not
    // started yet.
    start_routine(AskForRatingNextFrame());
}

platform::Routine loading::AskForRatingNextFrame() {
    co_await platform::next_frame();
    ask_for_rating();
}

platform::Routine loading::st() {
    debug_log("ads");
    // The first entry returns early, without the fade wait and without asking for a rating.
    if (!MMController::isSecondLoad) {
        show_main_menu();
        MMController::isSecondLoad = true;
        open_main_menu();
        co_return;
    }
    co_await platform::next_frame();
    if (disclaimer)
        if (platform::Transform* text = disclaimer->transform().find("Text"))
            text->game_object().set_active(false);
    play_fade_panel();
    co_await platform::wait_seconds(1);
    if (disclaimer) disclaimer->set_active(false);
    hide_backdrop();
    play_fade_panel();
    show_main_menu();
    open_main_menu();
    ask_for_rating();
}

// Back from a level, on the running menu: the result screen is frozen, and the prompt's scaled
// waits would stall there.
void loading::ask_for_rating() {
    if (SC_Manager* rating = SC_Manager::SC_Instance.get()) rating->RateUsPanelEvent();
}

platform::Routine loading::Fade() {
    co_await platform::wait_seconds(1);
    play_fade_panel();
}

void loading::play_fade_panel() {
    if (!fadePanel) return;
    if (auto* anim = fadePanel->get_component<PlayUIAnim>()) anim->PlayAnim();
}

void loading::hide_backdrop() {
    // Only the image is switched off. The object itself stays active, since st still has steps to
    // run after this.
    if (auto* backdrop = get_component<platform::Image>()) backdrop->set_enabled(false);
}

void loading::show_main_menu() {
    if (!Mainmenu) return;
    if (auto* menu = Mainmenu->get_component<MMController>(); menu && menu->MMPanel)
        menu->MMPanel->set_active(true);
    Mainmenu->set_active(true);
}

void loading::open_main_menu() {
    // With no registered controller the refresh, the ad call and the item animation are all
    // skipped, even if show_main_menu has already revealed the panel.
    MMController* menu = MMController::Instance.get();
    if (!menu) return;
    menu->Start_MainMenu();
    menu->CallMainMenuAd();
    MMController::animate_items(menu->MMItems);
}

}  // namespace game
