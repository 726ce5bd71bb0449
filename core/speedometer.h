#pragma once
// The HUD's speed readout, "72 km/h": the speed of the level's active vehicle (the game manager's
// `Vehicle`, which a hand-over switches to the next one; without it the first of `Vehicles` that
// is active).
#include "core/hud_readout.h"

namespace game {

class Speedometer : public HudReadout {
    TOLVANEER_COMPONENT(Speedometer)
protected:
    std::string line(const GameManagerScript& manager) const override;
};

}  // namespace game
