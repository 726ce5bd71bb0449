#pragma once
// The menu scene's entry overlay. On the scene's first frame it reveals the main menu in one of
// three ways: at once on the first entry of the run, at once without an ad on the direct return
// from a level, and after a short fade with its disclaimer on any other entry.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace platform {
class GameObject;
}

namespace game {

class loading : public platform::Component {
    TOLVANEER_COMPONENT(loading)
public:
    platform::Ref<platform::GameObject> Mainmenu;    // carries the MMController
    platform::Ref<platform::GameObject> fadePanel;   // carries a PlayUIAnim; authored covering
    platform::Ref<platform::GameObject> disclaimer;  // has a child named "Text"

    void start() override;

    // Every entry that is not the direct return from a level.
    platform::Routine st();
    // Waits a second, then plays the fade panel.
    platform::Routine Fade();

private:
    // The direct return from a level.
    void DirectLS();
    void play_fade_panel();
    void hide_backdrop();
    // Shows the controller's main menu panel, then its own object.
    void show_main_menu();
    // Refreshes the menu from the saved state and calls its ad hook.
    void open_main_menu();
    // One occasion of the rate-us prompt.
    void ask_for_rating();
    platform::Routine AskForRatingNextFrame();
};

}  // namespace game
