/*
 * Answers a collision with an object tagged "car" by replaying a position tween found under the
 * car and a particle system found under this prop. Either may be absent without affecting the
 * other.
 */
#include "vehicles/collision_detection.h"

#include "platform/game_object.h"
#include "platform/physics/collision.h"
#include "platform/render/particle_system.h"
#include "platform/type_info.h"
#include "platform/ui/tween_position.h"

namespace game {

TOLVANEER_DESCRIBE(CollisionDetection, "CollisionDetection") {}

void CollisionDetection::on_collision_enter(const platform::Collision& collision) {
    if (!collision.game_object.compare_tag("car")) return;
    if (auto* bump = collision.game_object.get_component_in_children<platform::TweenPosition>()) {
        // Rewound first, so a hit during an earlier bump still plays the whole tween.
        bump->reset_to_beginning();
        bump->play_forward();
    }
    if (auto* effect = game_object().get_component_in_children<platform::ParticleSystem>()) {
        if (effect->is_playing()) effect->stop();
        effect->play();
    }
}

}  // namespace game
