#pragma once
// Minimap markers for one tracked set; see RadarBlips.
#include "flight/radar_blips.h"

namespace game {

class EnemyRadar : public RadarBlips {
    TOLVANEER_COMPONENT(EnemyRadar)
};

}  // namespace game
