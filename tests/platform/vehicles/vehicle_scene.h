#pragma once
// Small driving scenes for the vehicle package tests: a wide static floor and bodies on it,
// stepped one fixed step per frame.
#include <cmath>
#include <string>

#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/test_world.h"

namespace vehicle_test {

inline constexpr double kStepFrame = 1.0 / 50.0;

struct DrivingWorld {
    testing_support::TestWorld world;
    platform::GameObject& floor = make_floor();

    platform::GameObject& make_floor() {
        platform::GameObject& o = world.create_object("floor");
        o.transform().set_position(platform::Vec3(0, -0.5f, 0));
        o.add_component<platform::BoxCollider>().size = platform::Vec3(2000, 1, 2000);
        return o;
    }

    // A body with a box collider, its centre at `position`.
    platform::GameObject& make_body(const std::string& name, const platform::Vec3& position,
                                    const platform::Vec3& size, float mass) {
        platform::GameObject& o = world.create_object(name);
        o.transform().set_position(position);
        o.add_component<platform::BoxCollider>().size = size;
        platform::Rigidbody& rb = o.add_component<platform::Rigidbody>();
        rb.mass = mass;
        return o;
    }

    void run(double seconds) { world.step(static_cast<int>(seconds * 50 + 0.5), kStepFrame); }
};

// Heading in degrees of an object's forward axis on the ground, positive to the right of +z.
inline float heading(const platform::GameObject& o) {
    const platform::Vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace vehicle_test
