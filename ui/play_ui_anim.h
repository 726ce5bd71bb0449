#pragma once
// Plays a menu item's open/close tween. Menus schedule PlayAnim by name after each item's
// `delay`, so their items animate in one after another.
#include "platform/component.h"

namespace game {

class PlayUIAnim : public platform::Component {
    TOLVANEER_COMPONENT(PlayUIAnim)
public:
    float delay = 0;  // seconds before the item plays, read by whoever schedules PlayAnim

    // Toggles the tween on this object: activates it and switches between opening and closing.
    void PlayAnim();
};

}  // namespace game
