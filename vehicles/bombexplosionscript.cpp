/*
 * Waits once for the authored time, then switches one object off and another on. start launches
 * the routine; nothing is created or destroyed, so both objects have to exist beforehand.
 */
#include "vehicles/bombexplosionscript.h"

#include "platform/game_object.h"
#include "platform/type_info.h"

namespace game {

TOLVANEER_DESCRIBE(bombexplosionscript, "bombexplosionscript") {
    d.field("Target", &bombexplosionscript::Target)
        .field("ExpParticle", &bombexplosionscript::ExpParticle)
        .field("TimeToInstantiateParticle", &bombexplosionscript::TimeToInstantiateParticle)
        .routine("TargetCollision", &bombexplosionscript::TargetCollision);
}

void bombexplosionscript::start() { start_routine(&bombexplosionscript::TargetCollision); }

platform::Routine bombexplosionscript::TargetCollision() {
    co_await platform::wait_seconds(TimeToInstantiateParticle);
    // Either reference may be empty; the other object is still switched.
    if (Target) Target->set_active(false);
    if (ExpParticle) ExpParticle->set_active(true);
}

}  // namespace game
