#pragma once
// The "leave the game?" prompt on the back key. While it is open the game is frozen and an exit
// ad break runs one frame later; closing it unfreezes the game and puts the menu banner back;
// confirming quits. One prompt per scene: the first registers itself, later ones remove themselves.
#include "platform/component.h"
#include "platform/game_statics.h"
#include "platform/handle.h"

namespace game {

class exit : public platform::Component {
    TOLVANEER_COMPONENT(exit)
public:
    platform::Ref<platform::GameObject> ExitPanel;  // carries the panel's open/close tween
    bool exitcall = false;                          // the prompt is open
    bool closepanel = false;                        // closed with exitclose since the last Exit

    // The prompt of the current scene; it goes with its scene.
    static inline platform::Ref<platform::GameObject> instanc;

    void start() override;
    void update() override;

    void Exit();
    void exitclose();
    void Quit();
    platform::Routine ExitAd();

private:
    void toggle_panel();
};

inline const bool kExitStatics = platform::game_statics(exit::instanc);

}  // namespace game
