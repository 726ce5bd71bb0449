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
    std::size_t list_index = 0;  // in the world's SlotList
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
    std::size_t list_index = 0;  // in the world's SlotList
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

// The world's colliders or bodies, in the order they joined (the order every pass walks them in,
// so that runs repeat exactly). Leaving costs nothing at once: a slot leaves a hole, and the
// holes close in one pass before the next walk, so a scene of thousands unloads in linear time.
template <class Slot>
class SlotList {
public:
    Slot& add(std::unique_ptr<Slot> s) {
        s->list_index = items_.size();
        items_.push_back(std::move(s));
        return *items_.back();
    }
    void remove(const Slot& s) {
        items_[s.list_index].reset();
        ++holes_;
    }
    auto begin() {
        close_holes();
        return items_.begin();
    }
    auto end() {
        close_holes();
        return items_.end();
    }
    std::size_t size() const { return items_.size() - holes_; }
    bool empty() const { return size() == 0; }

private:
    void close_holes() {
        if (holes_ == 0) return;
        std::erase(items_, nullptr);
        for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->list_index = i;
        holes_ = 0;
    }

    std::vector<std::unique_ptr<Slot>> items_;
    std::size_t holes_ = 0;
};

}  // namespace platform::physics_detail
