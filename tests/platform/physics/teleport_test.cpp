// Game code moving a body on wheels (a reset, a respawn, a teleport): the wheels must cast from
// where the body is now, and push the body that is there, or a car put down far away lands on its
// springs with a jolt and a spin.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/vehicles/car_controller.h"
#include "tests/platform/vehicles/vehicle_scene.h"
#include "tests/support/named_case.h"

namespace {

using platform::Vec3;

struct Move : testing_support::NamedCase {
    float sideways;  // metres
};

class PhysicsTeleport : public testing::TestWithParam<Move> {};

TEST_P(PhysicsTeleport, ASettledCarMovedSidewaysStaysSettled) {
    vehicle_test::DrivingWorld s;
    platform::GameObject& car = s.make_body("car", Vec3(0, 0.75f, 0), Vec3(1.8f, 0.8f, 4.2f), 1200);
    car.add_component<platform::CarController>();
    auto& body = *car.get_component<platform::Rigidbody>();
    s.run(2);
    const Vec3 settled = car.transform().position();
    ASSERT_LT(glm::length(body.velocity()), 0.05f);

    car.transform().set_position(settled + Vec3(GetParam().sideways, 0, 0));
    float spin = 0, vertical = 0;
    for (int i = 0; i < 50; ++i) {
        s.world.step(1, vehicle_test::kStepFrame);
        spin = std::max(spin, glm::length(body.angular_velocity()));
        vertical = std::max(vertical, std::abs(body.velocity().y));
    }
    EXPECT_LT(spin, 0.05f);
    EXPECT_LT(vertical, 0.05f);
    EXPECT_NEAR(car.transform().position().x, settled.x + GetParam().sideways, 0.05f);
    EXPECT_NEAR(car.transform().position().y, settled.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Distances, PhysicsTeleport,
                         testing::Values(Move{"OneMetre", 1}, Move{"TenMetres", 10},
                                         Move{"NinetyMetres", 90}),
                         testing_support::case_name);

}  // namespace
