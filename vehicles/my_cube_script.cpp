/*
 * Moves an object tagged "Enemy" to a fixed world height once, on entering the trigger; x, z and
 * rotation stay as they were, and other objects are ignored.
 */
#include "vehicles/my_cube_script.h"

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/type_info.h"

namespace game {

TOLVANEER_DESCRIBE(MyCubeScript, "MyCubeScript") {}

void MyCubeScript::on_trigger_enter(platform::Collider& other) {
    platform::GameObject& enemy = other.game_object();
    if (!enemy.compare_tag("Enemy")) return;
    platform::Transform& t = enemy.transform();
    const platform::Vec3 p = t.position();
    t.set_position(platform::Vec3(p.x, kLiftHeight, p.z));
}

}  // namespace game
