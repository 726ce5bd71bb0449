/*
 * Moves the object forward on each update until two seconds have passed on the real clock, then
 * destroys it. At normal game speed it covers about 1.6 m (0.8 × 2).
 */
#include "vehicles/bullet.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(Bullet, "Bullet") { d.field("startTime", &Bullet::startTime); }

void Bullet::start() { startTime = static_cast<float>(world().time().realtime); }

void Bullet::update() {
    const platform::Time& t = world().time();
    if (t.realtime - startTime < kLifetime) {
        platform::Transform& own = transform();
        own.translate(own.forward() * (kSpeed * static_cast<float>(t.delta)));
    } else {
        world().destroy(game_object());
    }
}

}  // namespace game
