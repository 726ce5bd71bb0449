/*
 * Publishes the fields inherited from RadarBlips under the type name "Radar".
 */
#include "flight/radar.h"

namespace game {

TOLVANEER_DESCRIBE(Radar, "Radar") { RadarBlips::describe(d); }

}  // namespace game
