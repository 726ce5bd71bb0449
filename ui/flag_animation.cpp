/*
 * Replaces the cloth's external acceleration on every update, using a new random strength and a
 * sine of game time.
 */
#include "ui/flag_animation.h"

#include <cmath>

#include "platform/render/cloth.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(FlagAnimation, "FlagAnimation") {
    d.field("flag", &FlagAnimation::flag)
        .field("x", &FlagAnimation::x)
        .field("speedZ", &FlagAnimation::speedZ)
        .field("limit", &FlagAnimation::limit);
}

void FlagAnimation::start() { flag = get_component<platform::Cloth>(); }

void FlagAnimation::update() {
    if (!flag) return;
    const double t = world().time().time;
    // Scales both parts together: with the defaults, x runs from 0 to 1 and z stays within 0.5
    // either way.
    const float strength = world().random().range(0.0f, limit);
    const float swing = static_cast<float>(std::sin(t * speedZ));
    flag->external_acceleration = platform::Vec3(x, 0, swing) * strength;
}

}  // namespace game
