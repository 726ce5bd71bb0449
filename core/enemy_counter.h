#pragma once
// The HUD's enemy count on combat levels, "Wrecked 1 of 3": the level manager's destroyed
// enemies against the number the level asks for.
#include "core/hud_readout.h"

namespace game {

class EnemyCounter : public HudReadout {
    TOLVANEER_COMPONENT(EnemyCounter)
protected:
    std::string line(const GameManagerScript& manager) const override;
};

}  // namespace game
