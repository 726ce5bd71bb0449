#pragma once
// The physics of a world: one Bullet dynamics world, stepped once per engine fixed step with
// exactly that step's duration, then contact messages (see ContactTracker for their rules).
//
// Each step: colliders and bodies enabled since the last step are built (so are those moved
// under another parent, which may join or leave a body); kinematic bodies and
// static colliders take their objects' transforms (game code may move them at any time); dynamic
// bodies whose transforms game code moved are teleported there; the world steps; dynamic bodies
// write their poses back to their objects; then the messages go out.
//
// Layers: a collider is on its object's layer, except that all solid colliders of a body are on
// the body's object's layer (a destroyed enemy moved to a layer that ignores vehicles stops
// colliding with them as a whole). Two layers whose collision is ignored neither collide nor
// trigger, and changes of layer take effect at the next step.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/physics/collision.h"
#include "platform/system.h"

namespace platform {

class Collider;
class Rigidbody;
class World;
enum class ForceMode;

namespace physics_detail {
struct BodySlot;
struct ColliderSlot;
}  // namespace physics_detail

inline constexpr uint32_t kAllLayers = 0xffffffffu;
// Every layer except "Ignore Raycast".
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

class PhysicsWorld : public System {
public:
    static constexpr float kGravity = -kStandardGravity;
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void fixed_step(double dt) override;
    void scene_unloaded() override;

    Vec3 gravity() const;
    void set_gravity(const Vec3& g);

    // Which layers collide is the world's layer table (read from the asset folder's layer file);
    // this changes it while the game runs. Out-of-range layers are ignored.
    void ignore_layer_collision(int a, int b, bool ignore = true);
    bool layers_collide(int a, int b) const;

    // Queries see colliders enabled since the last step at once, and every collider at the pose
    // the last step found it at (an object moved since then is found there from the next step).
    //
    // The nearest hit along the ray within max_distance on the mask's layers. `direction` need
    // not be unit; a zero direction hits nothing.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float max_distance = kNoLimit,
                                      uint32_t layer_mask = kDefaultRaycastLayers,
                                      bool include_triggers = false);
    // The first hit going from `from` to `to`.
    std::optional<RaycastHit> linecast(const Vec3& from, const Vec3& to,
                                       uint32_t layer_mask = kDefaultRaycastLayers,
                                       bool include_triggers = false);
    // Colliders overlapping the sphere, each once, in no particular order; `out` is cleared first.
    void overlap_sphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                        uint32_t layer_mask = kAllLayers, bool include_triggers = false);

    // For the vehicle packages' own Bullet code: the btDiscreteDynamicsWorld (its broadphase
    // answers box and ray queries through Bullet's interface), and a body's btRigidBody (null unless the Rigidbody is enabled on an
    // active object), already where its object is if game code moved it since the last step. A
    // body keeps its btRigidBody while it stays enabled, whatever its colliders do.
    void* native_world();
    void* native_body(Rigidbody& body);
    // For the vehicle packages: a wheel of `vehicle` touches `native_ground` (a collision object
    // a ray found in native_world()) at `point` in this step, `normal` pointing out of the ground.
    // It counts as a touch of the vehicle's first collider with the ground's, so that a touch-down
    // reaches the vehicle's components as a collision, as any other contact does.
    // Whether a collision object a ray found in native_world() collides with objects on `layer`.
    bool native_collides(const void* native_object, int layer) const;
    void add_wheel_contact(Rigidbody& vehicle, const void* native_ground, const Vec3& point,
                           const Vec3& normal);

    std::size_t body_count() const;
    std::size_t collider_count() const;
    // Every allocation Bullet has made in this process, for the benchmarks' steady-state check.
    static std::size_t bullet_allocations();

    // Defined inside the physics package only, where its parts reach one another.
    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    template <class Self, class Slot>
    friend class Simulated;

    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);
    Rigidbody* attached_rigidbody(const physics_detail::ColliderSlot& s) const;

    Vec3 velocity(const physics_detail::BodySlot& s) const;
    void set_velocity(physics_detail::BodySlot& s, const Vec3& v);
    Vec3 angular_velocity(const physics_detail::BodySlot& s) const;
    void set_angular_velocity(physics_detail::BodySlot& s, const Vec3& w);
    Vec3 point_velocity(physics_detail::BodySlot& s, const Vec3& world_point);
    // A force (or impulse) at a world point, or through the centre of mass when point is null.
    void apply_force(physics_detail::BodySlot& s, const Vec3& force, const Vec3* world_point,
                     ForceMode mode);
    void apply_torque(physics_detail::BodySlot& s, const Vec3& torque, ForceMode mode);
    bool sleeping(const physics_detail::BodySlot& s) const;
    void wake(physics_detail::BodySlot& s);

    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
