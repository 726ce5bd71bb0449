#pragma once
// The base of the box, sphere, capsule and mesh colliders. A collider on an object with a
// Rigidbody, or under one, is part of that body; any other collider is static and follows its
// object's transform every fixed step. A trigger never pushes anything: it reports overlaps.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/physics/simulated.h"

namespace platform {

class Rigidbody;

namespace physics_detail {
struct ColliderSlot;
}

// A collider's geometry as the physics world reads it, in the collider object's own frame,
// before the object's scale is applied.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0};
    Vec3 size{1};  // box: full edge lengths
    float radius = 0.5f;
    float height = 2;   // capsule: end to end, caps included
    int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
    const std::vector<Vec3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    std::size_t vertex_count = 0;
    std::size_t index_count = 0;
    uint32_t revision = 0;  // bumped when a mesh is replaced
    friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

class Collider : public Simulated<Collider, physics_detail::ColliderSlot> {
public:
    bool isTrigger = false;

    // The body this collider belongs to, or null for a static collider or one not simulated.
    Rigidbody* attached_rigidbody() const;

    virtual ShapeDesc shape() const = 0;
};

namespace physics_detail {
// The authored field every collider shares; each collider type lists it with its own fields.
template <class T, class Builder>
void describe_collider(Builder& d) {
    d.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
}
}  // namespace physics_detail

}  // namespace platform
