#pragma once
// Minimap markers for one tracked set; see RadarBlips.
#include "flight/radar_blips.h"

namespace game {

class Radar : public RadarBlips {
    TOLVANEER_COMPONENT(Radar)
};

}  // namespace game
