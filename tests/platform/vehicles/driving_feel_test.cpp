// How the ground vehicles answer their pedals, each kind the same way: let go they coast to a
// stop, a held brake stops them before it backs them away, full lock at town speed keeps even
// the truck on its wheels, and wrecked at speed they skid to a stop.
#include "platform/vehicles/driving_feel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/driven_vehicle.h"
#include "platform/vehicles/vehicle_controller.h"
#include "tests/platform/vehicles/vehicle_scene.h"
#include "tests/support/named_case.h"

namespace {

using platform::Vec3;

// Offsets from the body's centre: a track of 2 m and a wheelbase of 5.6 m. Both truck kinds and
// the cornering test use them, so a change here moves all three.
const std::vector<Vec3> kTruckWheels{
    {-1, -0.7f, 2.8f}, {1, -0.7f, 2.8f}, {-1, -0.7f, -2.8f}, {1, -0.7f, -2.8f}};

// One vehicle on the floor behind a common face: a pedal from -1 (brake, then reverse) to 1.
struct Driven {
    // The functions hold references to a component in the world that built it, so they must not be
    // called once that world is gone.
    std::function<void(float pedal, float steer)> drive;
    std::function<float()> forward;
    platform::GameObject* object = nullptr;
};

struct Kind : testing_support::NamedCase {
    // Builds the vehicle in the world it is given, so every test starts with a fresh one.
    std::function<Driven(vehicle_test::DrivingWorld&)> make;
};

Driven car_controller(vehicle_test::DrivingWorld& w, bool truck) {
    platform::GameObject& o = truck ? w.make_body("truck", Vec3(0, 1.5f, 0), Vec3(2.4f, 2, 8), 8000)
                                    : w.make_body("car", Vec3(0, 1, 0), Vec3(1.8f, 1, 4), 1200);
    auto& c = o.add_component<platform::CarController>();
    // The settings are written before the world takes its first step with this vehicle.
    if (truck) {
        c.wheelPositions = kTruckWheels;
        c.wheelRadius = 0.45f;
        c.acceleration = 5;
        c.topSpeed = 25;
        c.brakeDeceleration = 10;
    }
    // move() takes the steering first, the pedal second. The foot brake stays at 0, so a negative
    // pedal alone has to brake the car and then reverse it.
    return {[&c](float pedal, float steer) { c.move(steer, pedal, 0, 0); },
            [&c] { return c.forward_speed(); }, &o};
}

Driven vehicle_controller(vehicle_test::DrivingWorld& w, bool truck) {
    platform::GameObject& o =
        truck ? w.make_body("truck", Vec3(0, 1.5f, 0), Vec3(2.4f, 2, 8), 8000)
              : w.make_body("van", Vec3(0, 0.75f, 0), Vec3(1.8f, 0.8f, 4.2f), 1500);
    auto& c = o.add_component<platform::VehicleController>();
    if (truck) {
        c.wheelPositions = kTruckWheels;
        c.wheelRadius = 0.45f;
    }
    return {[&c](float pedal, float steer) {
                // Splits the signed pedal over two inputs: -1 becomes accelerate 0 and brake 1,
                // 0.6 becomes 0.6 and 0. Writing both each time clears whichever was held before.
                c.set_accelerate_input(std::max(pedal, 0.0f));
                c.set_brake_input(std::max(-pedal, 0.0f));
                c.set_steer_input(steer);
            },
            [&c] { return c.forward_speed(); }, &o};
}

Driven bike(vehicle_test::DrivingWorld& w) {
    platform::GameObject& o = w.make_body("bike", Vec3(0, 0.7f, 0), Vec3(0.4f, 0.8f, 1.8f), 220);
    auto& b = o.add_component<platform::BikeController>();
    return {[&b](float pedal, float steer) {
                // A negative pedal goes to reverse and not to the bike's separate brake, so
                // reverse itself has to slow a rolling bike before backing it up.
                b.throttle = std::max(pedal, 0.0f);
                b.reverse = std::max(-pedal, 0.0f);
                b.steer = steer;
            },
            [&b] { return b.forward_speed(); }, &o};
}

// Both suites below run over this list. The names become part of the test names, so they have to
// be unique and made of letters, digits or underscores.
const Kind kKinds[] = {
    {"Car", [](auto& w) { return car_controller(w, false); }},
    {"CarControllerTruck", [](auto& w) { return car_controller(w, true); }},
    {"VehicleControllerVan", [](auto& w) { return vehicle_controller(w, false); }},
    {"VehicleControllerTruck", [](auto& w) { return vehicle_controller(w, true); }},
    {"Bike", [](auto& w) { return bike(w); }},
};

class DrivingFeel : public testing::TestWithParam<Kind> {
protected:
    // The world has to be declared before the vehicle: the vehicle is built in it, and destruction
    // in reverse order drops the functions before the components they refer to.
    vehicle_test::DrivingWorld w;
    Driven v = GetParam().make(w);

    void SetUp() override { w.run(1); }  // settle on the springs
    // Full throttle until the forward speed reaches `speed`.
    void speed_up_to(float speed) {
        v.drive(1, 0);
        // The limit of 1000 steps, 20 seconds, turns a vehicle that never gets there into a
        // failure instead of an endless loop.
        for (int i = 0; i < 50 * 20 && v.forward() < speed; ++i) w.run(0.02);
        ASSERT_GE(v.forward(), speed);
    }
    float z() const { return v.object->transform().position().z; }
};

TEST_P(DrivingFeel, LetGoAt17MetresASecondItCoastsToAStopOnTheFlat) {
    speed_up_to(17);
    v.drive(0, 0);
    const float from = z();
    double seconds = 0;
    // The cap of 30 seconds lies above the 15 allowed below, so a vehicle that keeps rolling ends
    // the loop and then fails. The absolute value counts rolling backwards as motion too.
    while (std::fabs(v.forward()) > 0.1f && seconds < 30) {
        w.run(0.02);
        seconds += 0.02;
    }
    EXPECT_LT(seconds, 15) << "still rolling at " << v.forward() << " m/s";
    const float distance = z() - from;
    // From 17 m/s, stopping within 40 to 110 m means an average deceleration between roughly 3.6
    // and 1.3 m/s². The distance can be read off z because the vehicle runs straight.
    EXPECT_GT(distance, 40);
    EXPECT_LT(distance, 110);
    w.run(3);
    EXPECT_LT(std::fabs(v.forward()), 0.1f) << "stays stopped";
}

TEST_P(DrivingFeel, AHeldBrakeStopsItFirstAndOnlyThenReverses) {
    speed_up_to(15);
    v.drive(-1, 0);
    bool stopped = false;
    double stood = 0;  // seconds at a standstill before it first rolled backwards
    double seconds = 0;
    for (; seconds < 8 && v.forward() > -1; seconds += 0.02) {
        w.run(0.02);
        const float f = v.forward();
        if (!stopped) {
            // Once set, this stays set, and later steps go to the branch that times the
            // standstill.
            stopped = f < platform::kStandstillSpeed;
            ASSERT_TRUE(stopped || f > 0) << f;
            // Fails a vehicle that passes from rolling forward to backing up within a single step,
            // skipping the standstill band.
            ASSERT_GT(f, -platform::kStandstillSpeed) << "backwards before it stood still";
        } else if (f > -platform::kStandstillSpeed) {
            // Adds up the steps spent in the band after the first, so the 0.2 seconds asked for
            // below take about ten of them.
            stood += 0.02;
        }
    }
    EXPECT_TRUE(stopped);
    EXPECT_GE(stood, 0.2) << "a moment at a standstill before reversing";
    EXPECT_LT(v.forward(), -1) << "and then it backs away";
}

TEST_P(DrivingFeel, WreckedAt20MetresASecondItSkidsToAStopUprightAndStraight) {
    speed_up_to(20);
    platform::DrivenVehicle::on(*v.object).switch_off();
    const auto& body = *v.object->get_component<platform::Rigidbody>();
    const Vec3 from = v.object->transform().position();
    const float heading = vehicle_test::heading(*v.object);
    float lowest_up = 1, highest = from.y;
    double seconds = 0;
    for (; glm::length(body.velocity()) > 0.1f && seconds < 15; seconds += 0.02) {
        w.run(0.02);
        lowest_up = std::min(lowest_up, v.object->transform().up().y);
        highest = std::max(highest, v.object->transform().position().y);
    }
    // Locked wheels on tarmac: from 20 m/s some 3 s and 30 m, neither an ice rink's 80 m nor a
    // wall's few.
    EXPECT_LT(seconds, 4.5) << "still sliding at " << glm::length(body.velocity()) << " m/s";
    const Vec3 stopped = v.object->transform().position();
    const float distance = glm::length(Vec3(stopped.x - from.x, 0, stopped.z - from.z));
    EXPECT_GT(distance, 20);
    EXPECT_LT(distance, 40);
    EXPECT_GT(lowest_up, 0.95f) << "it stays on its wheels";
    EXPECT_LT(highest - from.y, 0.05f) << "no jump";
    EXPECT_LT(std::fabs(std::remainder(vehicle_test::heading(*v.object) - heading, 360.0f)), 5)
        << "no spin";
    w.run(3);
    const Vec3 later = v.object->transform().position();
    EXPECT_LT(glm::length(Vec3(later.x - stopped.x, 0, later.z - stopped.z)), 0.05f)
        << "stays stopped";
}

TEST_P(DrivingFeel, SwitchedOffStandingStillItStaysWhereItStands) {
    const Vec3 from = v.object->transform().position();
    const float heading = vehicle_test::heading(*v.object);
    platform::DrivenVehicle::on(*v.object).switch_off();
    w.run(3);
    const Vec3 to = v.object->transform().position();
    EXPECT_LT(glm::length(Vec3(to.x - from.x, 0, to.z - from.z)), 0.01f);
    EXPECT_LT(std::fabs(std::remainder(vehicle_test::heading(*v.object) - heading, 360.0f)), 0.1f);
    EXPECT_GT(v.object->transform().up().y, 0.999f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrivingFeel, testing::ValuesIn(kKinds), testing_support::case_name);

// Takes over the world, the vehicle and speed_up_to(), but forms a suite of its own that needs its
// own instantiation.
class FullLock : public DrivingFeel {};

TEST_P(FullLock, AtTenMetresASecondItTurnsOnItsWheels) {
    speed_up_to(10);
    float lowest_up = 1, turned = 0;
    for (int i = 0; i < 8 * 50; ++i) {
        // Throttle just enough to hold 10 m/s through the turn.
        v.drive(v.forward() < 10 ? 0.6f : 0.0f, 1);
        const float before = vehicle_test::heading(*v.object);
        w.world.step(1, vehicle_test::kStepFrame);
        // Adding up small wrapped differences lets the total grow past a full circle. A step from
        // 179 to -179 degrees is a raw change of -358, which the remainder turns into 2.
        turned += std::remainder(vehicle_test::heading(*v.object) - before, 360.0f);
        lowest_up = std::min(lowest_up, v.object->transform().up().y);
    }
    // The up axis' height is the cosine of the tilt, so 0.9 allows about 26 degrees, which also
    // has to cover the bike's lean.
    EXPECT_GT(lowest_up, 0.9f);
    EXPECT_GT(turned, 90) << "it went round to the right";
}

INSTANTIATE_TEST_SUITE_P(Kinds, FullLock, testing::ValuesIn(kKinds), testing_support::case_name);

TEST(UprightCornering, NarrowsForTallNarrowBodiesAndLeavesSingleTracksToTheirRiders) {
    const std::vector<Vec3> car{
        {-0.8f, -0.2f, 1.3f}, {0.8f, -0.2f, 1.3f}, {-0.8f, -0.2f, -1.3f}, {0.8f, -0.2f, -1.3f}};
    const std::vector<Vec3> single_track{{0, -0.2f, 0.7f}, {0, -0.2f, -0.7f}};
    const float car_limit = platform::upright_cornering(car, 0.35f, 12);
    // The hub offset plus the radius puts the truck's centre 1.15 m above the ground over a half
    // track of 1 m, against 0.55 m over 0.8 m for the car, so its limit must come out lower.
    const float truck_limit = platform::upright_cornering(kTruckWheels, 0.45f, 12);
    EXPECT_GT(car_limit, 8);
    EXPECT_LT(truck_limit, car_limit);
    EXPECT_LT(truck_limit, 7);
    // With no width between the wheels, or no wheels at all, the third argument comes back
    // unchanged.
    EXPECT_EQ(platform::upright_cornering(single_track, 0.35f, 8), 8);
    EXPECT_EQ(platform::upright_cornering({}, 0.35f, 12), 12);
}

}  // namespace
