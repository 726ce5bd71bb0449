#pragma once
// A few simple menu button handlers beside the menu controller: sounds, the panel animations and
// the loading panel.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class GameObject;
}

namespace game {

class MainMenuController : public platform::Component {
    TOLVANEER_COMPONENT(MainMenuController)
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    ObjectRef loading;
    std::vector<ObjectRef> MMPanel;  // each plays its tween when told to
    std::vector<ObjectRef> LSPanel;  // each with an open/close tween
    ObjectRef Mainmenu;              // authored, not used by any operation
    int maxLevelsUnlocked = 0;
    std::vector<ObjectRef> levelsButt;  // authored, not used by any operation

    void start() override;

    void LSAnimation();
    void MMAnimation();
    void PlayButton();
    void More();
    void Rate();
    void BackToMM();
    void LoadLevel();

private:
    void play_sound();
};

}  // namespace game
