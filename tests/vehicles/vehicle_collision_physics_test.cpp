// The contact rules with real bodies, real Bullet contacts and the level's screen: vehicles
// driven on their wheels into a completion zone, into water, and through a hand-over from a truck
// to a car, with the results read off the panels, the coins and the level manager.
#include <gtest/gtest.h>

#include <functional>

#include "core/game_manager_script.h"
#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/mobile_input_reader.h"
#include "platform/vehicles/smooth_follow.h"
#include "platform/vehicles/vehicle_controller.h"
#include "tests/core/level_fixture.h"
#include "vehicles/look_at.h"
#include "vehicles/vehicle_collision.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// Everything is laid out beside the level fixture's own props, along +z from x = 50.
constexpr float kLane = 50;

class ContactPhysicsTest : public core_testing::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        game::MMControllerStatics::currentLevel = 3;  // chosen in the level selection
        load({.with_ads = false, .with_tutorial = false});
        level.ui->StartLevel();
        GameObject& floor = world->create_object("floor");
        floor.set_tag("Terrain");
        floor.transform().set_position(Vec3(kLane, -0.5f, 50));
        floor.add_component<platform::BoxCollider>().size = Vec3(100, 1, 200);
        gauge = &world->create_object("gauge").add_component<platform::Image>();
        gauge->set_fill_amount(0);
    }

    GameObject& zone(const char* tag, const Vec3& centre, const Vec3& size) {
        GameObject& o = world->create_object(tag);
        o.set_tag(tag);
        o.transform().set_position(centre);
        auto& box = o.add_component<platform::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        return o;
    }

    // A vehicle on its wheels at `position`, facing +z, with its contact rules.
    game::VehicleCollision& vehicle(const char* name, const Vec3& position, const Vec3& size,
                                    float mass, game::VehicleType kind) {
        GameObject& o = world->create_object(name);
        o.set_tag("Player");
        o.transform().set_position(position);
        o.add_component<platform::BoxCollider>().size = size;
        o.add_component<platform::Rigidbody>().mass = mass;
        auto& vc = o.add_component<game::VehicleCollision>();
        vc.gameManager = level.gm;
        vc.mycar = kind;
        vc.HP = 100;
        vc.parkingSplash = *gauge;
        return vc;
    }

    static float speed(const GameObject& o) {
        return glm::length(o.get_component<platform::Rigidbody>()->velocity());
    }
    double now() const { return world->time().time; }
    // Steps frames until `done` or `seconds` of game time have passed; true when done.
    bool run_until(const std::function<bool()>& done, double seconds) {
        const double end = now() + seconds;
        while (!done()) {
            if (now() >= end) return false;
            world->step();
        }
        return true;
    }

    platform::Image* gauge = nullptr;
};

TEST_F(ContactPhysicsTest, ACarParkedInTheCompletionZoneWinsFourPlusTwoSecondsAfterStopping) {
    zone("CompleteTag", Vec3(kLane, 1, 30), Vec3(8, 2, 12));
    game::VehicleCollision& vc =
        vehicle("car", Vec3(kLane, 1, 0), Vec3(1.8f, 1, 4), 1200, game::VehicleType::Car);
    auto& car = vc.game_object().add_component<platform::CarController>();
    GameObject& self = vc.game_object();
    world->step();

    car.move(0, 1, 0, 0);
    ASSERT_TRUE(run_until([&] { return speed(self) >= 8; }, 5));
    EXPECT_TRUE(level.gm->allowTimer) << "the clock runs until the car is inside";
    car.move(0, 0.2f, 0, 0);  // a little throttle holds the speed against the rolling resistance
    ASSERT_TRUE(run_until([&] { return self.transform().position().z >= 27; }, 5));
    car.move(0, 0, 1, 0);
    ASSERT_TRUE(run_until([&] { return speed(self) < 2; }, 3));
    const double slow = now();
    EXPECT_FALSE(level.gm->allowTimer) << "the clock waits while the car is in the zone";
    const float clock = level.gm->Level_clockTime;

    ASSERT_TRUE(run_until([&] { return level.gm->ended; }, 5));
    EXPECT_NEAR(now() - slow, 4, 0.1);
    EXPECT_EQ(gauge->fill_amount(), 0);
    EXPECT_FALSE(level.complete_panel->active_self());
    EXPECT_EQ(coins(), 0);

    ASSERT_TRUE(run_until([&] { return level.complete_panel->active_self(); }, 3));
    EXPECT_NEAR(now() - slow, 6, 0.1);
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(prefs().get_int("completed3", 0), 1);
    EXPECT_FALSE(level.failed_panel->active_self());
    EXPECT_FLOAT_EQ(level.gm->Level_clockTime, clock);
    EXPECT_GT(self.transform().position().z, 24);
    EXPECT_LT(self.transform().position().z, 36);
    EXPECT_EQ(vc.HP, 100) << "settling on the wheels and parking cost nothing";
}

TEST_F(ContactPhysicsTest, ACarDrivenIntoWaterFailsTheLevel) {
    zone("Water", Vec3(kLane, 0, 30), Vec3(20, 2, 10));
    game::VehicleCollision& vc =
        vehicle("car", Vec3(kLane, 1, 0), Vec3(1.8f, 1, 4), 1200, game::VehicleType::Car);
    auto& car = vc.game_object().add_component<platform::CarController>();
    world->step();
    car.move(0, 1, 0, 0);
    ASSERT_TRUE(run_until([&] { return level.gm->ended; }, 8));
    EXPECT_GT(vc.transform().position().z, 20);
    ASSERT_TRUE(run_until([&] { return level.failed_panel->active_self(); }, 3));
    EXPECT_FALSE(level.complete_panel->active_self());
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(prefs().get_int("completed3", 0), 0);
}

// A truck and a car driven by the shared on-screen pedals, a truck camera rig and a car camera.
class HandOverPhysicsTest : public ContactPhysicsTest {
protected:
    void SetUp() override {
        ContactPhysicsTest::SetUp();
        GameObject& canvas = world->create_object("Controls");
        canvas.add_component<platform::Canvas>();
        car_controls = &world->create_object("CarControls", &canvas.transform());
        accel = &pedal("Accel", 0.5f);
        brake = &pedal("Brake", 0);
        bike_controls = &world->create_object("BikeControls", &canvas.transform());
        bike_controls->set_active(false);

        truck_camera = &world->create_object("TruckCamera");
        GameObject& car_camera_object = world->create_object("CarCamera");
        car_camera = &car_camera_object.add_component<platform::SmoothFollow>();
        car_camera_object.set_active(false);

        target_zone = &zone("Target", Vec3(kLane, 1, 30), Vec3(8, 2, 14));
        final_zone = &zone("CompleteTag", Vec3(kLane + 10, 1, 60), Vec3(8, 2, 12));
        car_marker = &world->create_object("car marker");
        car_marker->set_active(false);

        truck = &driven("truck", Vec3(kLane, 1.5f, 0), Vec3(2.4f, 2, 8), 8000,
                        game::VehicleType::HeavyTruck);
        car =
            &driven("car", Vec3(kLane + 10, 1, 30), Vec3(1.8f, 1, 4), 1200, game::VehicleType::Car);
        truck->target2 = *car_marker;
        car->target2 = *final_zone;
        car->game_object().get_component<platform::Rigidbody>()->drag =
            1000;  // parked until its turn
        car->game_object().set_active(false);
        arrow = &world->create_object("arrow").add_component<game::LookAt>();
        arrow->target = {*target_zone};

        game::GameManagerScript& gm = *level.gm;
        gm.Vehicles = {truck->game_object(), car->game_object()};
        gm.Vehicle = truck->game_object();
        gm.Pickups = 1;
        gm.TruckCamera = *truck_camera;
        gm.carcamera = *car_camera;
        gm.CarControls = *car_controls;
        gm.BikeControls = *bike_controls;
        world->step();
    }

    // A pedal over a half of the bottom of the screen, from `left` (a fraction of its width).
    platform::PointerTrigger& pedal(const char* name, float left) {
        GameObject& o = world->create_object(name, &car_controls->transform());
        auto& rect = o.add_component<platform::UiRect>();
        rect.anchorMin = {left, 0};
        rect.anchorMax = {left + 0.5f, 0.5f};
        rect.sizeDelta = {0, 0};
        return o.add_component<platform::PointerTrigger>();
    }
    game::VehicleCollision& driven(const char* name, const Vec3& position, const Vec3& size,
                                   float mass, game::VehicleType kind) {
        game::VehicleCollision& vc = vehicle(name, position, size, mass, kind);
        auto& controller = vc.game_object().add_component<platform::VehicleController>();
        // The wheels reach below the body's box, at its corners.
        const float x = size.x / 2 - 0.2f, y = -size.y / 2 + 0.3f, z = size.z / 2 - 1.2f;
        controller.wheelPositions = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
        auto& reader = vc.game_object().add_component<platform::MobileInputReader>();
        reader.accelControl = *accel;
        reader.brakeControl = *brake;
        return vc;
    }

    // Presses go through the UI as a finger would: down now, up at release().
    void hold(platform::PointerTrigger& p) {
        world->system<platform::UiSystem>().press(centre_of(p));
    }
    void release(platform::PointerTrigger& p) {
        world->system<platform::UiSystem>().release(centre_of(p));
    }
    static platform::Vec2 centre_of(const platform::PointerTrigger& p) {
        return platform::layout_rect(p.game_object()).center();
    }

    // Drives `v` forward and brakes it to a stop with its centre about `z`.
    void drive_and_park(GameObject& v, float z) {
        hold(*accel);
        ASSERT_TRUE(run_until([&] { return v.transform().position().z >= z - 10; }, 10))
            << v.name();
        release(*accel);
        hold(*brake);
        ASSERT_TRUE(run_until([&] { return speed(v) < 0.3f; }, 5)) << v.name();
        // Held at a standstill the brake would engage reverse.
        release(*brake);
    }

    GameObject *car_controls = nullptr, *bike_controls = nullptr, *truck_camera = nullptr;
    GameObject *target_zone = nullptr, *final_zone = nullptr, *car_marker = nullptr;
    platform::SmoothFollow* car_camera = nullptr;
    platform::PointerTrigger *accel = nullptr, *brake = nullptr;
    game::VehicleCollision *truck = nullptr, *car = nullptr;
    game::LookAt* arrow = nullptr;
};

TEST_F(HandOverPhysicsTest, ParkingTheTruckHandsControlCamerasAndPedalsToTheCar) {
    GameObject& truck_object = truck->game_object();
    GameObject& car_object = car->game_object();
    int target_events = 0;
    truck->OnTrg.add_listener([&] { ++target_events; });

    drive_and_park(truck_object, 26);
    const double parked = now();
    ASSERT_TRUE(run_until([&] { return level.gm->currentPickup == 1; }, 5));
    EXPECT_NEAR(now() - parked, 4, 0.2);
    EXPECT_EQ(target_events, 1);
    EXPECT_TRUE(truck->trigcompleted);
    EXPECT_FALSE(level.gm->ended);
    EXPECT_TRUE(level.gm->allowTimer) << "the clock runs again after the target";

    // Control: the car is the level's vehicle, the truck no longer listens to the pedals.
    EXPECT_EQ(level.gm->Vehicle.get(), &car_object);
    EXPECT_TRUE(car_object.active_self());
    EXPECT_FALSE(truck->enabled());
    EXPECT_FALSE(truck_object.get_component<platform::MobileInputReader>()->enabled());
    EXPECT_EQ(car_object.get_component<platform::Rigidbody>()->drag, 0);
    // Cameras and on-screen controls.
    EXPECT_FALSE(truck_camera->active_self());
    EXPECT_TRUE(car_camera->game_object().active_self());
    EXPECT_EQ(car_camera->target.get(), &car_object);
    EXPECT_TRUE(car_controls->active_self());
    EXPECT_FALSE(bike_controls->active_self());
    // The way on: the target zone is gone, the car's marker shows and the arrow points at it.
    EXPECT_FALSE(target_zone->active_self());
    EXPECT_TRUE(car_marker->active_self());
    EXPECT_EQ(arrow->target[0].get(), car_marker);
    EXPECT_EQ(gauge->fill_amount(), 0);

    // The same pedal now drives the car; the truck stays where it stopped.
    const Vec3 truck_at = truck_object.transform().position();
    const Vec3 car_at = car_object.transform().position();
    drive_and_park(car_object, 57);
    EXPECT_GT(car_object.transform().position().z - car_at.z, 25);
    // Held by its drag it may settle onto its chassis, but it goes nowhere.
    const Vec3 truck_moved = truck_object.transform().position() - truck_at;
    EXPECT_LT(glm::length(Vec3(truck_moved.x, 0, truck_moved.z)), 0.05f);
    EXPECT_LT(speed(truck_object), 0.05f);

    // And the car's own zone wins the level.
    const double car_parked = now();
    ASSERT_TRUE(run_until([&] { return level.complete_panel->active_self(); }, 8));
    EXPECT_NEAR(now() - car_parked, 6, 0.2);
    EXPECT_FALSE(final_zone->active_self()) << "the car's target2 is hidden at completion";
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(truck->HP, 100);
    EXPECT_EQ(car->HP, 100);
    EXPECT_EQ(target_events, 1);
}

// A vehicle whose body is made of several boxes (a cab and a load) meets a zone once per box.
TEST_F(ContactPhysicsTest, AVehicleOfSeveralCollidersFillsTheGaugeInFourSecondsAllTheSame) {
    zone("Target", Vec3(kLane, 1, 0), Vec3(10, 2, 16));
    game::VehicleCollision& vc = vehicle("truck", Vec3(kLane, 0.5f, 0), Vec3(2.4f, 1, 2), 8000,
                                         game::VehicleType::HeavyTruck);
    GameObject& load = world->create_object("load", &vc.transform());
    load.transform().set_local_position(Vec3(0, 0.5f, -3.5f));
    load.add_component<platform::BoxCollider>().size = Vec3(2.4f, 2, 5);
    level.gm->Pickups = 0;
    int filled = 0;
    vc.OnTrg.add_listener([&] { ++filled; });
    ASSERT_TRUE(run_until([&] { return gauge->fill_amount() > 0; }, 1));
    const double start = now();
    ASSERT_TRUE(run_until([&] { return filled > 0; }, 6));
    EXPECT_NEAR(now() - start, 4, 0.1);
}

}  // namespace
