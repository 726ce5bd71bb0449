/*
 * Adds no fields of its own: the description is the one RadarBlips gives, under this component's
 * name.
 */
#include "flight/enemy_radar.h"

namespace game {

TOLVANEER_DESCRIBE(EnemyRadar, "EnemyRadar") { RadarBlips::describe(d); }

}  // namespace game
