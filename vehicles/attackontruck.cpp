/*
 * Runs an endless chain of timed shots: start begins a routine that waits, fires once and starts
 * its successor. A shot turns the rig to a random heading, casts a ray along the new forward axis
 * and, on terrain, creates a fire tilted to the surface.
 */
#include "vehicles/attackontruck.h"

#include <glm/gtc/constants.hpp>

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(attackontruck, "attackontruck") {
    d.field("BigRigGameobject", &attackontruck::BigRigGameobject)
        .field("BonFire", &attackontruck::BonFire)
        .routine("Attackontruck", &attackontruck::Attackontruck);
}

namespace {

// The shortest rotation that turns direction `from` onto direction `to`.
platform::Quat from_to_rotation(platform::Vec3 from, platform::Vec3 to) {
    const float from_length = glm::length(from);
    const float to_length = glm::length(to);
    // A zero length has no direction, so the answer is no turn; the negated tests catch NaN as
    // well.
    if (!(from_length > 0) || !(to_length > 0)) return platform::Quat(1, 0, 0, 0);
    from /= from_length;
    to /= to_length;
    const float cos_angle = glm::dot(from, to);
    if (cos_angle > 1 - 1e-6f) return platform::Quat(1, 0, 0, 0);
    if (cos_angle < -1 + 1e-6f) {
        // Opposite directions: half a turn about any axis square to `from`.
        platform::Vec3 axis = glm::cross(from, platform::Vec3(1, 0, 0));
        // When `from` lies along x, its cross product with x is near zero and cannot be
        // normalized, so y serves instead.
        if (glm::length(axis) < 1e-3f) axis = glm::cross(from, platform::Vec3(0, 1, 0));
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const platform::Vec3 axis = glm::cross(from, to);
    // 1 + cos and the cross product are in the ratio of the half angle's cosine and sine, so
    // normalizing is enough. From x to y this is (1, 0, 0, 1), which becomes (0.707, 0, 0, 0.707),
    // a quarter turn about z.
    return glm::normalize(platform::Quat(1 + cos_angle, axis.x, axis.y, axis.z));
}

}  // namespace

void attackontruck::start() { start_routine(&attackontruck::Attackontruck); }

platform::Routine attackontruck::Attackontruck() {
    platform::Random& random = world().random();
    co_await platform::wait_seconds(random.range(kMinPause, kMaxPause));
    fire();
    // Each shot starts a fresh sequence, so stopping "Attackontruck" by name ends the attack.
    start_routine(&attackontruck::Attackontruck);
}

void attackontruck::fire() {
    // Without a rig the shot is skipped, but the routine still starts the next wait.
    if (!BigRigGameobject) return;
    platform::Transform& rig = BigRigGameobject->transform();
    const platform::Vec3 e = rig.local_euler_angles();
    const int heading = world().random().range(kMinHeading, kMaxHeading);
    // Set before the ray is cast, since the cast reads the forward axis that this changes.
    rig.set_local_euler_angles(platform::Vec3(e.x, static_cast<float>(heading), e.z));

    const auto hit =
        world().system<platform::PhysicsWorld>().raycast(rig.position(), rig.forward());
    if (!hit || !hit->collider || !hit->collider->game_object().compare_tag("Terrain") || !BonFire)
        return;
    platform::GameObject& fire =
        world().instantiate(*BonFire, hit->point, platform::Quat(1, 0, 0, 0));
    // Stand the fire on the ground, whatever the slope.
    fire.transform().set_rotation(from_to_rotation(transform().up(), hit->normal) *
                                  fire.transform().rotation());
}

}  // namespace game
