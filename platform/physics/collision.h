#pragma once
// What a contact message and a ray query tell the game about a touch.
#include <span>

#include "platform/math.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0};   // world position, between the two surfaces
    Vec3 normal{0};  // unit, pointing from the other collider into the one receiving the message
    float separation = 0;  // negative while the surfaces overlap
};

// Handed to on_collision_enter. Valid during that call only: keep nothing but copies and Refs.
struct Collision {
    Collider& collider;       // the other collider
    GameObject& game_object;  // the other collider's object
    Rigidbody* rigidbody;     // the other's body; null for a static collider
    // The other body's velocity minus this body's, both taken before the step that brought them
    // together, so a car driving into a wall sees it pointing backwards into the car.
    Vec3 relative_velocity;
    std::span<const ContactPoint> contacts;
};

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;  // valid until the collider is disabled or destroyed
};

}  // namespace platform
