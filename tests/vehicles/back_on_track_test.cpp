/*
 * Drives a physics car off the end of a finite ground and checks that the component under test
 * puts it back upright, short of the edge and facing the same way. Ledge builds the world, ground,
 * car and level manager and lets the car settle; the tests then steer through the controller and
 * advance the world in fixed steps. The rescue follows whichever vehicle the manager names at the
 * time, so one test swaps that vehicle halfway through. The last test covers an object that has no
 * level manager.
 */
#include "vehicles/back_on_track.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/game_manager_script.h"
#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/car_controller.h"
#include "tests/support/test_world.h"

namespace {

using platform::GameObject;
using platform::Vec3;

constexpr double kStep = 1.0 / 50.0;  // one fixed step per frame
constexpr float kEdge = 20;           // the ground ends at this z, with nothing beyond

// A car on a ground that ends at z = 20, and the level manager following it.
struct Ledge {
    // Members are initialised from top to bottom and the later ones are built from the earlier
    // ones, so world has to stay first and car has to come before driver.
    testing_support::TestWorld world;
    GameObject& ground = make_ground();
    GameObject& car = make_car();
    platform::CarController& driver = *car.get_component<platform::CarController>();
    GameObject& manager = world.create_object("GameManagerPrefab");
    game::GameManagerScript& gm = manager.add_component<game::GameManagerScript>();
    game::BackOnTrack& back = manager.add_component<game::BackOnTrack>();

    Ledge() {
        gm.Vehicle = car;
        world.step(50, kStep);  // settle on the springs
    }
    GameObject& make_ground() {
        GameObject& o = world.create_object("Ground");
        // The box is 200 long and centred at z = -80, so it spans -180 to 20. Its top face lies at
        // y = 0, which is why a negative height counts as having fallen.
        o.transform().set_position(Vec3(0, -0.5f, kEdge - 100));
        o.add_component<platform::BoxCollider>().size = Vec3(40, 1, 200);
        return o;
    }
    GameObject& make_car() {
        GameObject& o = world.create_object("Car");
        o.transform().set_position(Vec3(0, 1, 0));
        o.add_component<platform::BoxCollider>().size = Vec3(1.8f, 1, 4);
        o.add_component<platform::Rigidbody>().mass = 1200;
        o.add_component<platform::CarController>();
        return o;
    }
    bool standing() const {
        // An up.y above 0.95 allows a tilt of roughly 18 degrees.
        return driver.wheels().grounded_count() == 4 && car.transform().up().y > 0.95f &&
               driver.speed() < 0.5f;
    }
    float z() const { return car.transform().position().z; }
};

class DrivenOffTheEdge : public testing::TestWithParam<float> {};

TEST_P(DrivenOffTheEdge, TheCarIsBackOnTheGroundWithinTwoSeconds) {
    Ledge s;
    s.driver.move(0, 1, 0, 0);
    while (s.driver.forward_speed() < GetParam()) s.world.step(1, kStep);
    s.driver.move(0, 0.2f, 0, 0);  // on at about that speed, over the edge
    while (s.z() < kEdge) s.world.step(1, kStep);
    s.driver.move(0, 0, 0, 0);

    double seconds = 0;
    bool fell = false;
    for (; seconds < 2 && !(fell && s.standing()); seconds += kStep) {
        s.world.step(1, kStep);
        // The fall has to be remembered, because the height is above zero again once the car has
        // been put back.
        fell = fell || s.car.transform().position().y < 0;
    }
    EXPECT_TRUE(fell) << "it went over";
    EXPECT_TRUE(s.standing()) << "not back on its wheels after 2 s";
    // The car is 4 long, so a centre short of z = 18 keeps its front end on the ground too.
    EXPECT_LT(s.z(), kEdge - 2) << "back on the ground, short of the edge";
    EXPECT_NEAR(s.car.transform().forward().z, 1, 0.01f) << "facing the way it went";
}

INSTANTIATE_TEST_SUITE_P(Speeds, DrivenOffTheEdge, testing::Values(3.0f, 10.0f, 17.0f));

TEST(BackOnTrack, LeavesAVehicleInTheWorldAloneAndFollowsAHandOver) {
    Ledge s;
    s.driver.move(0, 1, 0, 0);
    s.world.step(50, kStep);
    s.driver.move(0, 0, 1, 0);  // stops short of the edge
    s.world.step(150, kStep);
    const float stopped_at = s.z();
    EXPECT_LT(stopped_at, kEdge);
    s.world.step(100, kStep);
    EXPECT_NEAR(s.z(), stopped_at, 0.5f);

    // Handed over to a second car standing elsewhere: when it drops, it goes back to its own
    // spot, not the first car's.
    GameObject& second = s.world.create_object("Second");
    // This spot is well inside the ground, which reaches 20 to either side of x = 0.
    second.transform().set_position(Vec3(10, 1, -50));
    second.add_component<platform::BoxCollider>().size = Vec3(1.8f, 1, 4);
    second.add_component<platform::Rigidbody>().mass = 1200;
    second.add_component<platform::CarController>();
    s.gm.Vehicle = second;
    // The second car needs time to stand here before it drops, so that there is a spot of its own
    // to return to.
    s.world.step(100, kStep);
    second.transform().set_position(Vec3(10, -10, -50));  // through the ground
    s.world.step(2, kStep);
    EXPECT_NEAR(second.transform().position().x, 10, 0.5f);
    EXPECT_NEAR(second.transform().position().z, -50, 0.5f);
    EXPECT_GT(second.transform().position().y, 0);
}

TEST(BackOnTrack, WithoutTheLevelManagerItSaysSo) {
    testing_support::TestWorld world;
    GameObject& o = world.create_object("Lonely");
    o.add_component<game::BackOnTrack>();
    world.step();
    EXPECT_TRUE(world.log().contains(
        "vehicles: [Lonely] BackOnTrack needs the GameManagerScript on its object"));
}

}  // namespace
