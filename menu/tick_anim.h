#pragma once
// The tick of a claimed day: its image fills from empty to full in about a second of game time,
// each time it is shown, and empties when hidden.
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/type_info.h"

namespace game {

class TickAnim : public platform::Component {
    TOLVANEER_COMPONENT(TickAnim)
public:
    float start_progress = 0;  // authored as "start": fill progress, 0 to 1

    void on_enable() override;
    void on_disable() override;

    // Fills the tick again from empty.
    void FillAnim();
    platform::Routine fill();
};

}  // namespace game
