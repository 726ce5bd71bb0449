#pragma once
// A component that writes down every contact message it receives, with the fixed step it came in,
// and helpers to build small physics scenes in code.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "tests/support/test_world.h"

namespace physics_test {

// The engine's names every physics test works with; a test takes them all with
// `using namespace physics_test;`.
using platform::GameObject;
using platform::Rigidbody;
using platform::Vec3;
using testing_support::TestWorld;

struct Message {
    std::string kind;   // "collision", "enter", "stay", "exit"
    std::string other;  // the other collider's object
    long step = 0;
    platform::Vec3 relative_velocity{0};
    std::vector<platform::ContactPoint> contacts;
};

class ContactRecorder : public platform::Component {
    TOLVANEER_COMPONENT(ContactRecorder)
public:
    std::vector<Message> messages;
    // Runs after a message is written down.
    std::function<void(ContactRecorder&, const Message&)> then;

    int count(const std::string& kind) const;
    std::vector<long> steps(const std::string& kind) const;
    const Message* first(const std::string& kind) const;

    void on_collision_enter(const platform::Collision& c) override;
    void on_trigger_enter(platform::Collider& other) override { note("enter", other); }
    void on_trigger_stay(platform::Collider& other) override { note("stay", other); }
    void on_trigger_exit(platform::Collider& other) override { note("exit", other); }

private:
    void note(const char* kind, platform::Collider& other);
    void record(Message m);
};

// Steps of the test scenes: one fixed step per frame.
inline constexpr double kStepFrame = 1.0 / 50.0;

inline platform::GameObject& make_box(testing_support::TestWorld& world, const std::string& name,
                                      const platform::Vec3& position, const platform::Vec3& size) {
    platform::GameObject& o = world.create_object(name);
    o.transform().set_position(position);
    o.add_component<platform::BoxCollider>().size = size;
    return o;
}

// A square floor `side` metres across, one metre thick, its top at y = 0.
inline platform::GameObject& make_floor(testing_support::TestWorld& world, float side = 20) {
    return make_box(world, "floor", platform::Vec3(0, -0.5f, 0), platform::Vec3(side, 1, side));
}

// A box that is a trigger: it reports what overlaps it and pushes nothing.
inline platform::GameObject& make_zone(testing_support::TestWorld& world, const std::string& name,
                                       const platform::Vec3& position, const platform::Vec3& size) {
    platform::GameObject& o = make_box(world, name, position, size);
    o.get_component<platform::BoxCollider>()->isTrigger = true;
    return o;
}

inline platform::GameObject& make_ball(testing_support::TestWorld& world, const std::string& name,
                                       const platform::Vec3& position, float radius) {
    platform::GameObject& o = world.create_object(name);
    o.transform().set_position(position);
    o.add_component<platform::SphereCollider>().radius = radius;
    return o;
}

inline platform::PhysicsWorld& physics(testing_support::TestWorld& world) {
    return world.system<platform::PhysicsWorld>();
}

}  // namespace physics_test
