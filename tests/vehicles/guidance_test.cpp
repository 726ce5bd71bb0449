// The guide arrow that yaws towards the current route point, and the radar camera that hovers
// above the active vehicle.
#include <gtest/gtest.h>

#include "tests/support/test_world.h"
#include "vehicles/followplane.h"
#include "vehicles/look_at.h"

namespace {

using platform::GameObject;
using platform::Vec3;

void expect_near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

class GuideArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        arrow_object.transform().set_position(Vec3(0, 5, 0));
        for (const Vec3& p : {Vec3(10, 0, 0), Vec3(0, -3, -10), Vec3(0, 40, 10)}) {
            GameObject& point = world.create_object("point");
            point.transform().set_position(p);
            arrow.target.push_back(point);
        }
    }
    Vec3 forward() const { return arrow_object.transform().forward(); }

    testing_support::TestWorld world;
    GameObject& arrow_object = world.create_object("arrow");
    game::LookAt& arrow = arrow_object.add_component<game::LookAt>();
};

TEST_F(GuideArrowTest, YawsTowardsTheCurrentPointAtItsOwnHeight) {
    struct Case {
        int i;
        Vec3 forward;
    };
    // Points below and above the arrow do not tilt it.
    for (const Case& c :
         {Case{0, Vec3(1, 0, 0)}, Case{1, Vec3(0, 0, -1)}, Case{2, Vec3(0, 0, 1)}}) {
        SCOPED_TRACE(c.i);
        arrow.i = c.i;
        world.step();
        expect_near(forward(), c.forward);
        EXPECT_NEAR(arrow_object.transform().position().y, 5, 1e-6);
    }
}

TEST_F(GuideArrowTest, OutOfRangeKeepsTheLastHeading) {
    arrow.i = 1;
    world.step();
    // Past the last route point, as after "point3" on a level with two markers listed.
    for (int i : {3, 7, -1}) {
        SCOPED_TRACE(i);
        arrow.i = i;
        world.step();
        expect_near(forward(), Vec3(0, 0, -1));
    }
    // A route point that is gone leaves the arrow as it was, too.
    arrow.target[0]->destroy();
    world.step();
    arrow.i = 0;
    world.step();
    expect_near(forward(), Vec3(0, 0, -1));
}

TEST_F(GuideArrowTest, FollowsAMovingPoint) {
    arrow.i = 0;
    world.step();
    arrow.target[0]->transform().set_position(Vec3(-10, 0, 0));
    world.step();
    expect_near(forward(), Vec3(-1, 0, 0));
}

class RadarFollowTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    GameObject& radar_object = world.create_object("radar camera");
    game::followplane& radar = radar_object.add_component<game::followplane>();
    GameObject& vehicle = world.create_object("vehicle");
};

TEST_F(RadarFollowTest, HoversAboveTheVehicleAndTurnsWithItsHeadingOnly) {
    radar_object.transform().set_position(Vec3(7, 7, 7));
    radar_object.transform().set_euler_angles(Vec3(60, 0, 10));
    world.step();
    // Nothing to follow yet: it stays where it was authored.
    expect_near(radar_object.transform().position(), Vec3(7, 7, 7));

    radar.planeTarget = vehicle;
    vehicle.transform().set_position(Vec3(3, 2, 4));
    vehicle.transform().set_euler_angles(Vec3(20, 45, 15));  // pitched and rolled on a slope
    world.step();
    expect_near(radar_object.transform().position(), Vec3(3, 1002, 4));
    expect_near(radar_object.transform().euler_angles(), Vec3(60, 45, 10), 1e-2f);

    vehicle.transform().set_position(Vec3(-50, 0, 80));
    vehicle.transform().set_euler_angles(Vec3(0, 300, 0));
    world.step();
    expect_near(radar_object.transform().position(), Vec3(-50, 1000, 80));
    expect_near(radar_object.transform().euler_angles(), Vec3(60, 300, 10), 1e-2f);
}

}  // namespace
