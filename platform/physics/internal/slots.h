#pragma once
// What the physics world keeps per collider and per body beside Bullet's own objects.
// Internal to platform/physics (see bullet_math.h).
#include <memory>
#include <vector>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/bullet_math.h"

namespace platform {
class Rigidbody;
}

namespace platform::physics_detail {

// What a Bullet collision object's user index says its user pointer is.
enum OwnerKind : int { kBodyOwner = 1, kColliderOwner = 2 };

struct BodySlot;

// A static or trigger collider's own collision object, or a body's part.
struct ColliderSlot {
    Collider* collider = nullptr;
    uint64_t serial = 0;                // the collider's handle, as a key
    Ref<Collider> handle;               // the same, for contact messages
    BodySlot* body = nullptr;           // solid: part of its shape; trigger: rides along with it
    Ref<GameObject> body_object;        // the body's object, where it is not the collider's own
    bool pending = true;                // where it belongs is not worked out yet
    const Transform* parent = nullptr;  // its object's parent when that was worked out
    bool trigger = false;               // as built
    int layer = 0;
    bool awake = true;  // its collision object took part in the current step
    ShapeDesc desc;
    Vec3 scale{1};
    // Own collision object (static or trigger colliders only).
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> mesh_vertices;
    std::vector<int> mesh_indices;
    Vec3 pose_position{0};  // the object's pose the collision object was placed at
    Quat pose_rotation{1, 0, 0, 0};
    // As a body's part: its pose relative to the body.
    Vec3 part_position{0};
    Quat part_rotation{1, 0, 0, 0};
};

struct BodySlot {
    Rigidbody* rb = nullptr;
    int id = 0;  // unique in its world, never 0
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> shape;  // the compound, when there is one
    std::vector<std::unique_ptr<btCollisionShape>> part_shapes;
    std::vector<ColliderSlot*> parts;   // solid colliders, in compound child order
    std::vector<ColliderSlot*> riders;  // triggers carried along
    bool stale = true;
    bool in_world = false;
    bool awake = true;  // took part in the current step
    float mass = 1;
    bool kinematic = false;
    bool gravity = true;
    int constraints = 0;
    int layer = 0;
    Vec3 written_position{0};  // the pose last written to, or read from, the object
    Quat written_rotation{1, 0, 0, 0};
    Vec3 pre_velocity{0};  // before the current step
};

}  // namespace platform::physics_detail
