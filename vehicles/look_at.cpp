#include "vehicles/look_at.h"

#include "platform/game_object.h"
#include "platform/type_info.h"

namespace game {

TOLVANEER_DESCRIBE(LookAt, "LookAt") { d.field("target", &LookAt::target).field("i", &LookAt::i); }

void LookAt::update() {
    if (i < 0 || i >= static_cast<int>(target.size()) || !target[i]) return;
    platform::Transform& own = transform();
    const platform::Vec3 point = target[i]->transform().position();
    // The arrow only yaws: it looks at the point at its own height.
    own.look_at(platform::Vec3(point.x, own.position().y, point.z));
}

}  // namespace game
