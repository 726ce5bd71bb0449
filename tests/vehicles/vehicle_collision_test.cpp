// Contact rules of a vehicle, with contacts injected at exact speeds.
#include <gtest/gtest.h>

#include "core/game_manager_script.h"
#include "platform/field_traits.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/vehicles/bike_camera.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/mobile_input_reader.h"
#include "platform/vehicles/navigation_agent.h"
#include "platform/vehicles/rider_animation.h"
#include "platform/vehicles/smooth_follow.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/wreck_skid.h"
#include "tests/support/named_case.h"
#include "tests/support/test_world.h"
#include "vehicles/followplane.h"
#include "vehicles/look_at.h"
#include "vehicles/vehicle_collision.h"

namespace {

using platform::GameObject;

// Calls a vehicle's collision and trigger handlers by hand in a small world and checks damage,
// failure, route markers, the parking gauge and the hand-over to the next vehicle. The fixture
// wires one car to the UI, markers and arrow it reaches through its fields. Helpers then make
// tagged colliders, let fixed_update see a speed and pass the contact in, in that order, because a
// contact is judged by the speed seen before it. A derived fixture adds cameras, control panels
// and more vehicles, which share one gauge image so that a single accessor can read it after a
// hand-over.
class VehicleCollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& manager = world.create_object("GameManagerPrefab");
        gm = &manager.add_component<game::GameManagerScript>();
        gm->Level_clockTime = 1000;  // the clock runs out in no test
        GameObject& car = world.create_object("car");
        body = &car.add_component<platform::Rigidbody>();
        // Without gravity the speed of the body stays what a test sets, so thresholds such as 2.0
        // against 2.01 are hit exactly.
        body->useGravity = false;
        vc = &car.add_component<game::VehicleCollision>();
        vc->gameManager = *gm;
        vc->HP = 100;
        GameObject& ui = world.create_object("ui");
        vc->HPText = ui.add_component<platform::Text>();
        vc->fuelbar = world.create_object("bar").add_component<platform::Image>();
        GameObject& gauge = world.create_object("gauge");
        vc->parkingSplash = gauge.add_component<platform::Image>();
        // The gauge tests assert absolute fractions, so filling has to start from empty.
        vc->parkingSplash->set_fill_amount(0);
        vc->totalledSplash = world.create_object("totalled");
        // The panels and the second target start hidden, so finding one active later proves that
        // the rule under test showed it.
        vc->totalledSplash->set_active(false);
        vc->killedpanel = world.create_object("killed");
        vc->killedpanel->set_active(false);
        vc->target2 = world.create_object("target2");
        vc->target2->set_active(false);
        GameObject& arrow = world.create_object("arrow");
        vc->arrow = arrow.add_component<game::LookAt>();
        // The order is the route: index 0 to 2 are the markers of point1 to point3 and index 3 is
        // the final target. Tests index this list directly, so it must match the four assignments
        // below.
        for (const char* name : {"p1", "p2", "p3", "final"}) markers.push_back(&world.create_object(name));
        vc->FollowP1 = *markers[0];
        vc->FollowP2 = *markers[1];
        vc->FollowP3 = *markers[2];
        vc->target = *markers[3];
        // The first marker stays shown and the other three start hidden, which is the state at the
        // start of a route.
        for (int i = 1; i < 4; ++i) markers[i]->set_active(false);
    }

    // Makes a new object on every call, named and tagged alike, so repeated calls with one tag
    // give separate colliders. The tag is what the cases vary to pick the rule; the trigger flag
    // is for zones.
    platform::BoxCollider& thing(const char* tag, bool trigger = false) {
        GameObject& o = world.create_object(tag);
        o.set_tag(tag);
        auto& c = o.add_component<platform::BoxCollider>();
        c.isTrigger = trigger;
        return c;
    }
    // The vehicle strikes `other` at `speed`: the step's fixed update sees it, then the contact.
    void hit(platform::BoxCollider& other, float speed) {
        body->set_velocity(platform::Vec3(0, 0, speed));
        // Must come between setting the speed and the contact. Without it the contact would be
        // judged by the speed of an earlier step.
        vc->fixed_update();
        const platform::Collision c{other, other.game_object(), nullptr, platform::Vec3(0, 0, -speed), {}};
        vc->on_collision_enter(c);
    }
    // `steps` physics steps in the zone; the gauge moves once a step however often it is told.
    void stay(platform::BoxCollider& zone, float speed, int steps, game::VehicleCollision* who = nullptr) {
        // With no vehicle given, the fixture's car is the one in the zone. Hand-over tests pass
        // the vehicle that has taken over.
        game::VehicleCollision& v = who ? *who : *vc;
        for (int i = 0; i < steps; ++i) {
            // Held at that speed, whatever gravity does to a vehicle handed over in mid-air.
            v.get_component<platform::Rigidbody>()->set_velocity(platform::Vec3(0, 0, speed));
            // One step of the fixed length for each call of the handler. A full gauge takes 4 s,
            // or 200 steps of 0.02 s, so each step adds 0.005.
            world.step(1, platform::Time::kFixedDelta);
            v.on_trigger_stay(zone);
        }
    }
    // Reads the image through the first car even after a hand-over, so another vehicle's gauge is
    // visible here only if it was given the same image.
    float gauge() const { return vc->parkingSplash->fill_amount(); }

    // Objects and components are created in this world and the pointers below merely refer into
    // it. The test framework builds a new fixture for each test, so no state passes from one test
    // to the next.
    testing_support::TestWorld world;
    game::GameManagerScript* gm = nullptr;
    platform::Rigidbody* body = nullptr;
    game::VehicleCollision* vc = nullptr;
    std::vector<GameObject*> markers;
};

// One contact and its outcome. The failed flag stands for both the ended level and the killed
// panel, which are expected to agree in these cases.
struct DamageCase {
    const char* tag;
    float speed;
    bool applydamage;
    int hp_after;
    bool failed;
};

TEST_F(VehicleCollisionTest, CollisionDamageRules) {
    // Damage starts above 2.0, not at it, and costs 5 points: 2.01 takes 100 to 95. A Trailer
    // costs nothing even at 30. Striking a Customer at 3.0 fails the level with damage on or off,
    // while 0.5 is too slow to do either.
    const DamageCase cases[] = {
        {"Untagged", 2.0f, true, 100, false},  {"Untagged", 2.01f, true, 95, false},
        {"Trailer", 30.0f, true, 100, false},  {"Untagged", 30.0f, false, 100, false},
        {"Customer", 3.0f, true, 95, true},    {"Customer", 3.0f, false, 100, true},
        {"Customer", 0.5f, true, 100, false},  {"soldier", 1.0f, false, 100, false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.speed));
        // The cases share one car and one manager, so everything a contact can change is put back
        // first. A failure left over from one case would make the next look failed too.
        vc->HP = 100;
        vc->applydamage = c.applydamage;
        gm->ended = false;
        vc->killedpanel->set_active(false);
        hit(thing(c.tag), c.speed);
        EXPECT_EQ(vc->HP, c.hp_after);
        EXPECT_EQ(gm->ended, c.failed);
        EXPECT_EQ(vc->killedpanel->active_self(), c.failed);
        // Ends whatever routines a failure started on the manager, so they cannot act during the
        // following case.
        gm->stop_all_routines();
    }
}

TEST_F(VehicleCollisionTest, HitPointsFloorAtZeroAndFail) {
    // Less than the 5 points one contact costs, so plain subtraction would give -2. The expected 0
    // and the text show that the value is held at the floor.
    vc->HP = 3;
    hit(thing("Untagged"), 5);
    EXPECT_EQ(vc->HP, 0);
    EXPECT_EQ(vc->HPText->text, "HP: 0");
    EXPECT_TRUE(vc->totalledSplash->active_self());
    EXPECT_TRUE(gm->ended);
}

TEST_F(VehicleCollisionTest, HitPointBarAndText) {
    hit(thing("Untagged"), 5);
    EXPECT_EQ(vc->HPText->text, "HP: 95");
    // The bar does not show HP out of 100: 95 points give 0.475, which is 95 / 200.
    EXPECT_FLOAT_EQ(vc->fuelbar->fill_amount(), 0.475f);
}

TEST_F(VehicleCollisionTest, WaterFailsAndZonesPauseTheClock) {
    // Set explicitly, so that the change to false on entering comes from the zone and not from the
    // starting value.
    gm->allowTimer = true;
    auto& zone = thing("Target", true);
    vc->on_trigger_enter(zone);
    EXPECT_FALSE(gm->allowTimer);
    vc->on_trigger_exit(zone);
    EXPECT_TRUE(gm->allowTimer);
    // Checked before the water is touched, so the failure below can only come from the water and
    // not from entering or leaving the zone.
    EXPECT_FALSE(gm->ended);
    vc->on_trigger_enter(thing("Water", true));
    EXPECT_TRUE(gm->ended);
}

TEST_F(VehicleCollisionTest, RoutePointsOutOfOrder) {
    // Jumps straight to the third point. The arrow must take index 3 and the final marker must
    // show from the tag alone, without counting the points passed before it.
    vc->on_trigger_enter(thing("point3", true));
    EXPECT_EQ(vc->arrow->i, 3);
    EXPECT_TRUE(markers[3]->active_self());
    EXPECT_FALSE(markers[2]->active_self());
}

TEST_F(VehicleCollisionTest, GaugeFillsInFourSecondsHoldsWhenFastResetsOnExit) {
    auto& zone = thing("CompleteTag", true);
    // Just under the speed limit of the gauge. 150 steps add 0.005 each, which gives 0.75.
    stay(zone, 1.9f, 150);  // 3 s
    EXPECT_NEAR(gauge(), 0.75f, 1e-4);
    stay(zone, 2.0f, 100);  // too fast: holds
    EXPECT_NEAR(gauge(), 0.75f, 1e-4);
    vc->on_trigger_exit(zone);
    EXPECT_EQ(gauge(), 0);
    // 199 steps reach about 0.995, one short of full. The next call adds two steps, not one, so
    // that rounding in the running sum cannot decide whether the gauge has filled.
    stay(zone, 0, 199);
    EXPECT_FALSE(gm->ended);
    stay(zone, 0, 2);
    EXPECT_TRUE(gm->ended);
    // In a completion zone the gauge empties by itself once full, unlike in a Target zone without
    // a hand-over, where it stays at 1.
    EXPECT_EQ(gauge(), 0);
}

TEST_F(VehicleCollisionTest, CompletedTargetStopsTargetGaugesButNotCompletionZones) {
    int fired = 0;
    vc->OnTrg.add_listener([&] { ++fired; });
    gm->Pickups = 0;  // no hand-over in this level
    auto& zone = thing("Target", true);
    stay(zone, 0, 201);
    // The count shows that filling the gauge raises the event once, even though the handler is
    // called on every step.
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(vc->trigcompleted);
    EXPECT_EQ(gauge(), 1);  // stays full until the vehicle leaves
    vc->on_trigger_exit(zone);
    // Longer than a whole filling, yet the gauge stays empty because the target is already marked
    // completed. The CompleteTag zone below still fills and ends the level, so the mark does not
    // block that tag.
    stay(zone, 0, 300);
    EXPECT_EQ(gauge(), 0);
    stay(thing("CompleteTag", true), 0, 201);
    EXPECT_TRUE(gm->ended);
}

TEST_F(VehicleCollisionTest, HandOverToTheNextVehicle) {
    GameObject& next = world.create_object("truck");
    auto& next_body = next.add_component<platform::Rigidbody>();
    // A waiting vehicle is pinned by very high drag and has no gravity. Both are set to the
    // opposite of the driven state, so the checks below prove that the hand-over released it.
    next_body.drag = 1000;
    next_body.useGravity = false;
    auto& next_vc = next.add_component<game::VehicleCollision>();
    next_vc.mycar = game::VehicleType::Car;
    next.set_active(false);
    // The list index follows the count of pickups: the driven car is entry 0, and the first
    // hand-over raises currentPickup to 1 and takes entry 1.
    gm->Vehicles = {vc->game_object(), next};
    auto& zone = thing("Target", true);
    stay(zone, 0, 201);
    EXPECT_EQ(gm->currentPickup, 1);
    EXPECT_EQ(gm->Vehicle.get(), &next);
    EXPECT_TRUE(next.active_self());
    EXPECT_EQ(next_body.drag, 0);
    EXPECT_TRUE(next_body.useGravity);
    // The old vehicle receives the same drag that held the new one, so it stays parked where it
    // was left.
    EXPECT_EQ(body->drag, 1000);
    EXPECT_FALSE(zone.game_object().active_self());
    EXPECT_TRUE(vc->target2->active_self());
    EXPECT_EQ(gauge(), 0);
    EXPECT_FALSE(vc->enabled());
    // The arrow's list of targets must be replaced, not extended. Its size is asserted first
    // because the next line indexes it and would be invalid on an empty list.
    ASSERT_EQ(vc->arrow->target.size(), 1u);
    EXPECT_EQ(vc->arrow->target[0].get(), vc->target2.get());
}

// A person struck by the vehicle: animated, walking, with a capsule on its body's object.
struct Person {
    GameObject* object;
    platform::Animator* animator;
    platform::NavigationAgent* agent;
    platform::CapsuleCollider* capsule;
};

// Being knocked down, failing the level and losing points are separate outcomes, each with its own
// column because they depend on different conditions.
struct KnockDownCase {
    const char* tag;
    float speed;
    bool applydamage;
    bool knocked;
    bool failed;
    int hp_after;
};

TEST_F(VehicleCollisionTest, PeopleAreKnockedDownWhateverTheDamageSetting) {
    // A person falls above 0.5, well below the 2.0 that costs points. At 3.0 without damage a
    // soldier therefore still falls while HP stays 100. Only a Customer who falls also fails the
    // level, and an Untagged walker is never knocked down.
    const KnockDownCase cases[] = {
        {"soldier", 0.5f, true, false, false, 100},   {"soldier", 0.6f, true, true, false, 100},
        {"soldier", 3.0f, true, true, false, 95},     {"soldier", 3.0f, false, true, false, 100},
        {"Customer", 0.5f, false, false, false, 100}, {"Customer", 0.6f, false, true, true, 100},
        {"Customer", 3.0f, true, true, true, 95},     {"Untagged", 3.0f, false, false, false, 100},
    };
    for (const KnockDownCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.speed) + (c.applydamage ? "" : " without damage"));
        vc->HP = 100;
        vc->applydamage = c.applydamage;
        gm->ended = false;
        vc->killedpanel->set_active(false);
        GameObject& o = world.create_object(c.tag);
        o.set_tag(c.tag);
        o.transform().set_position(platform::Vec3(50, 0, 0));  // clear of the car: injected contacts only
        Person p{&o, &o.add_component<platform::Animator>(), &o.add_component<platform::NavigationAgent>(),
                 &o.add_component<platform::CapsuleCollider>()};
        platform::AnimatorController walker;
        // Declares the parameter as false, so reading true after the contact means that the
        // contact set it.
        walker.parameters = {{"Dead", false}};
        p.animator->set_controller(walker);
        auto& person_body = o.add_component<platform::Rigidbody>();
        person_body.isKinematic = true;
        body->set_velocity(platform::Vec3(0, 0, c.speed));
        vc->fixed_update();
        vc->on_collision_enter(platform::Collision{*p.capsule, o, &person_body, platform::Vec3(0, 0, -c.speed), {}});
        EXPECT_EQ(p.animator->get_bool("Dead"), c.knocked);
        // 3.5 is the speed a new agent has here, as no test line sets it. A fall must bring it to
        // 0, while a person left standing keeps it.
        EXPECT_EQ(p.agent->speed, c.knocked ? 0.0f : 3.5f);
        EXPECT_EQ(p.capsule->enabled(), !c.knocked);
        EXPECT_EQ(vc->killedpanel->active_self(), c.failed);
        EXPECT_EQ(gm->ended, c.failed);
        EXPECT_EQ(vc->HP, c.hp_after);
        gm->stop_all_routines();
    }
}

TEST_F(VehicleCollisionTest, APersonWithoutAnimatorOrAgentStillFalls) {
    GameObject& o = world.create_object("Customer");
    o.set_tag("Customer");
    // The only part this person has besides the tag. The handler must cope with a missing
    // animator, agent and body, and still switch off the capsule and fail the level.
    auto& capsule = o.add_component<platform::CapsuleCollider>();
    body->set_velocity(platform::Vec3(0, 0, 1));
    vc->fixed_update();
    vc->on_collision_enter(platform::Collision{capsule, o, nullptr, platform::Vec3(0, 0, -1), {}});
    EXPECT_FALSE(capsule.enabled());
    EXPECT_TRUE(gm->ended);
}

TEST_F(VehicleCollisionTest, ItIsTheSpeedBeforeTheImpactThatCounts) {
    // The contact arrives after the step that stopped the car against the wall.
    body->set_velocity(platform::Vec3(0, 0, 6));
    vc->fixed_update();
    // Stops the body without another fixed_update, so 6 remains the last speed seen. Judged by the
    // present speed of 0, the wall would cost nothing.
    body->set_velocity(platform::Vec3(0));
    auto& wall = thing("Untagged");
    vc->on_collision_enter(platform::Collision{wall, wall.game_object(), nullptr, platform::Vec3(0, 0, -6), {}});
    EXPECT_EQ(vc->HP, 95);
}

TEST_F(VehicleCollisionTest, RoutePointsMoveTheMarkersAndTheArrow) {
    const char* points[] = {"point1", "point2", "point3"};
    // Each point hides its own marker, shows the next and sets the arrow to the number of the
    // point: point1 hides entry 0, shows entry 1 and sets 1.
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(points[n]);
        vc->on_trigger_enter(thing(points[n], true));
        EXPECT_EQ(vc->arrow->i, n + 1);
        EXPECT_FALSE(markers[n]->active_self());
        EXPECT_TRUE(markers[n + 1]->active_self());
    }
    GameObject& end_marker = world.create_object("end marker");
    vc->Endtrigger = end_marker;
    vc->on_trigger_enter(thing("endtrigger", true));
    EXPECT_FALSE(end_marker.active_self());
}

// The level's vehicles after the first, with the cameras and control panels a hand-over picks.
class HandOverTest : public VehicleCollisionTest {
protected:
    void SetUp() override {
        // Must run first, since the lines below use the car and the manager it creates.
        VehicleCollisionTest::SetUp();
        GameObject& bike_cam = world.create_object("bike camera");
        bike_camera = &bike_cam.add_component<platform::BikeCamera>();
        GameObject& car_cam = world.create_object("car camera");
        car_camera = &car_cam.add_component<platform::SmoothFollow>();
        truck_camera = &world.create_object("truck camera");
        bike_controls = &world.create_object("bike controls");
        car_controls = &world.create_object("car controls");
        radar = &world.create_object("radar").add_component<game::followplane>();
        gm->bikecamera = *bike_camera;
        gm->carcamera = *car_camera;
        gm->TruckCamera = *truck_camera;
        gm->BikeControls = *bike_controls;
        gm->CarControls = *car_controls;
        gm->radarCam = radar->game_object();
        vc->game_object().add_component<platform::VehicleController>();
        reader = &vc->game_object().add_component<platform::MobileInputReader>();
        // The driven car takes entry 0, so vehicles added later get the indexes from 1 on that the
        // hand-overs look up.
        gm->Vehicles = {vc->game_object()};
    }
    // Adds a vehicle in its waiting state and appends it to the manager's list. Call order is
    // therefore hand-over order.
    GameObject& add_vehicle(game::VehicleType kind) {
        GameObject& v = world.create_object("vehicle" + std::to_string(gm->Vehicles.size()));
        // Spaces the vehicles by their index, the first added at x = 20 and the second at 40, so
        // that they do not touch each other or the car at the start.
        v.transform().set_position(platform::Vec3(20.0f * static_cast<float>(gm->Vehicles.size()), 0, 0));
        auto& rb = v.add_component<platform::Rigidbody>();
        rb.drag = 1000;
        rb.useGravity = false;
        auto& collision = v.add_component<game::VehicleCollision>();
        collision.mycar = kind;
        collision.gameManager = *gm;
        if (kind == game::VehicleType::Bike) {
            // The controller starts disabled and the rider hidden, so a test can tell that the
            // hand-over turned them on.
            v.add_component<platform::BikeController>().set_enabled(false);
            GameObject& rider = world.create_object("rider", &v.transform());
            rider.add_component<platform::RiderAnimation>();
            rider.set_active(false);
        }
        v.set_active(false);
        // Last, because the name and position above are derived from the size of the list before
        // this vehicle joins it.
        gm->Vehicles.push_back(v);
        return v;
    }
    // Every panel and camera object in a fixed order: truck camera, bike camera, car camera,
    // bike controls, car controls.
    std::vector<bool> shown() const {
        return {truck_camera->active_self(), bike_camera->game_object().active_self(),
                car_camera->game_object().active_self(), bike_controls->active_self(), car_controls->active_self()};
    }

    platform::BikeCamera* bike_camera = nullptr;
    platform::SmoothFollow* car_camera = nullptr;
    GameObject* truck_camera = nullptr;
    GameObject* bike_controls = nullptr;
    GameObject* car_controls = nullptr;
    game::followplane* radar = nullptr;
    platform::MobileInputReader* reader = nullptr;
};

struct HandOverCase {
    game::VehicleType next;
    std::vector<bool> shown;  // truck camera, bike camera, car camera, bike controls, car controls
    friend void PrintTo(const HandOverCase& c, std::ostream* os) {
        *os << "to the " << platform::FieldTraits<game::VehicleType>::text(c.next);
    }
};

// Joins the hand-over fixture with a parameter, so each kind of vehicle gets its own test with a
// fresh world.
class HandOverKinds : public HandOverTest, public testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverKinds, CamerasAndControlsFollowTheKindOfTheNextVehicle) {
    const HandOverCase& c = GetParam();
    GameObject& next = add_vehicle(c.next);
    stay(thing("Target", true), 0, 201);
    // SetUp switches none of the five objects off, so every false entry has to be produced by the
    // hand-over itself.
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(gm->Vehicle.get(), &next);
    EXPECT_EQ(radar->planeTarget.get(), &next);
    EXPECT_FALSE(reader->enabled());
    if (c.next == game::VehicleType::Car) {
        EXPECT_EQ(car_camera->target.get(), &next);
    }
    if (c.next == game::VehicleType::Bike) {
        auto* bike = next.get_component<platform::BikeController>();
        EXPECT_EQ(bike_camera->target.get(), &next);
        EXPECT_EQ(bike_camera->bike.get(), bike);
        EXPECT_EQ(gm->CurrentBike.get(), bike);
        EXPECT_TRUE(bike->enabled());
        EXPECT_TRUE(next.get_component_in_children<platform::RiderAnimation>(true)->game_object().active_self());
    }
}

INSTANTIATE_TEST_SUITE_P(VehicleKinds, HandOverKinds,
                         testing::Values(HandOverCase{game::VehicleType::Car, {false, false, true, false, true}},
                                         HandOverCase{game::VehicleType::HeavyTruck, {true, false, false, false, true}},
                                         // No truck camera stays over the bike's.
                                         HandOverCase{game::VehicleType::Bike, {false, true, false, true, false}}));

TEST_F(HandOverTest, ABikeHandingOverHidesItsRider) {
    vc->mycar = game::VehicleType::Bike;
    // A child of the car that hands over, not of the bike that takes over, since it is the
    // departing vehicle's rider that must vanish.
    GameObject& rider = world.create_object("own rider", &vc->game_object().transform());
    rider.add_component<platform::RiderAnimation>();
    add_vehicle(game::VehicleType::Bike);
    stay(thing("Target", true), 0, 201);
    EXPECT_FALSE(rider.active_self());
}

TEST_F(HandOverTest, OnePickupHandsOverOnceThenTheNextVehicleOnlyFiresItsEvent) {
    GameObject& second = add_vehicle(game::VehicleType::Car);
    GameObject& third = add_vehicle(game::VehicleType::Car);
    stay(thing("Target", true), 0, 201);
    ASSERT_EQ(gm->Vehicle.get(), &second);

    auto& next_vc = *second.get_component<game::VehicleCollision>();
    // Vehicles from add_vehicle have no gauge image. Sharing the first car's gives this one
    // something to fill.
    next_vc.parkingSplash = vc->parkingSplash;
    int fired = 0;
    next_vc.OnTrg.add_listener([&] { ++fired; });
    auto& second_zone = thing("Target", true);
    stay(second_zone, 0, 201, &next_vc);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(next_vc.trigcompleted);
    // With one pickup already used, filling the gauge again completes the target but advances
    // nothing. The third vehicle is there to show that it stays untouched, and the zone stays
    // active as well.
    EXPECT_EQ(gm->currentPickup, 1);
    EXPECT_EQ(gm->Vehicle.get(), &second);
    EXPECT_FALSE(third.active_self());
    EXPECT_TRUE(second_zone.game_object().active_self());
    EXPECT_TRUE(next_vc.enabled());
    EXPECT_TRUE(gm->allowTimer);
}

// Two pickups relay the level through three vehicles: car, truck, bike, each parked vehicle held
// where it stopped with its own contact rules off.
TEST_F(HandOverTest, TwoPickupsRelayFromTheCarToTheTruckToTheBike) {
    gm->Pickups = 2;
    vc->mycar = game::VehicleType::Car;
    // Puts the cameras in the state of a level being driven by car, so that the relay starts from
    // a realistic view.
    truck_camera->set_active(false);
    bike_camera->game_object().set_active(false);
    GameObject& truck = add_vehicle(game::VehicleType::HeavyTruck);
    GameObject& bike = add_vehicle(game::VehicleType::Bike);
    auto& truck_vc = *truck.get_component<game::VehicleCollision>();
    truck_vc.parkingSplash = vc->parkingSplash;
    // The target shown after a hand-over belongs to the vehicle that leaves, so the truck needs
    // one of its own for the second leg.
    truck_vc.target2 = world.create_object("finish");
    truck_vc.target2->set_active(false);

    stay(thing("Target", true), 0, 201);
    ASSERT_EQ(gm->Vehicle.get(), &truck);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false, true}));
    EXPECT_TRUE(vc->target2->active_self());

    auto& depot = thing("Target", true);
    stay(depot, 0, 201, &truck_vc);
    EXPECT_EQ(gm->currentPickup, 2);
    EXPECT_EQ(gm->Vehicle.get(), &bike);
    EXPECT_TRUE(bike.active_self());
    EXPECT_EQ(gm->CurrentBike.get(), bike.get_component<platform::BikeController>());
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, true, false}));
    EXPECT_FALSE(depot.game_object().active_self());
    EXPECT_TRUE(truck_vc.target2->active_self());
    EXPECT_FALSE(truck_vc.enabled());
    // The first hand-over had released the truck, so the drag of 1000 shows that it was pinned
    // again when it became the parked vehicle.
    EXPECT_EQ(truck.get_component<platform::Rigidbody>()->drag, 1000);
    EXPECT_FLOAT_EQ(gauge(), 0);
}

// The level is decided while the vehicle stands in its hand-over zone, three seconds into the
// gauge: lost (in the water, or out of time) or won (the last enemy falls).
struct Decided : testing_support::NamedCase {
    void (*end)(game::GameManagerScript&);
};

class AfterTheLevelIsDecided : public HandOverTest, public testing::WithParamInterface<Decided> {};

TEST_P(AfterTheLevelIsDecided, NoVehicleIsHandedOverAndTheClockStaysStopped) {
    gm->allowTimer = true;
    GameObject& next = add_vehicle(game::VehicleType::Bike);
    int fired = 0;
    vc->OnTrg.add_listener([&] { ++fired; });
    auto& zone = thing("Target", true);
    vc->on_trigger_enter(zone);
    stay(zone, 0, 150);
    GetParam().end(*gm);
    ASSERT_TRUE(gm->ended);
    stay(zone, 0, 100);  // long past a full gauge
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(vc->trigcompleted);
    EXPECT_EQ(gm->currentPickup, 0);
    EXPECT_NE(gm->Vehicle.get(), &next);
    EXPECT_FALSE(next.active_self());
    EXPECT_FALSE(next.get_component<platform::BikeController>()->enabled());
    EXPECT_TRUE(zone.game_object().active_self());
    EXPECT_FALSE(vc->target2->active_self());
    EXPECT_TRUE(vc->enabled());
    EXPECT_TRUE(reader->enabled());
    // Driving out of the zone does not start the clock again.
    vc->on_trigger_exit(zone);
    EXPECT_FALSE(gm->allowTimer);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, AfterTheLevelIsDecided,
    testing::Values(
        Decided{"InTheWater",
                [](game::GameManagerScript& m) { m.fail_level(game::LevelLoss::InWater); }},
        Decided{"OutOfTime",
                [](game::GameManagerScript& m) { m.fail_level(game::LevelLoss::TimeUp); }},
        Decided{"Won", [](game::GameManagerScript& m) { m.start_routine("LevelComplete"); }}),
    testing_support::case_name);

// A contact in the two seconds between an ending and its result, or one contact that meets two
// losing rules: only the rule that decides the level shows its splash, so the screen never gives
// a reason the result does not. The person still falls and the hit points still go.
struct SplashCase {
    const char* when;  // "playing", "won" (in a completion zone) or "lost" (in the water)
    const char* tag;   // what the vehicle strikes, at 3 m/s
    int hp_before, hp_after;
    bool killed_shown, totalled_shown;
};

TEST_F(VehicleCollisionTest, OnlyTheRuleThatDecidesTheLevelShowsItsSplash) {
    const SplashCase cases[] = {
        {"won", "Customer", 100, 95, false, false},
        {"lost", "Customer", 100, 95, false, false},
        {"won", "Untagged", 5, 0, false, false},
        {"lost", "Untagged", 5, 0, false, false},
        {"won", "Customer", 5, 0, false, false},
        // The hit points are counted first: they decide the level, not the customer.
        {"playing", "Customer", 5, 0, false, true},
        {"playing", "Customer", 100, 95, true, false},
    };
    for (const SplashCase& c : cases) {
        SCOPED_TRACE(std::string(c.when) + ", " + c.tag + " at " + std::to_string(c.hp_before) + " HP");
        gm->stop_all_routines();
        gm->ended = false;
        vc->HP = c.hp_before;
        vc->killedpanel->set_active(false);
        vc->totalledSplash->set_active(false);
        if (std::string(c.when) == "won") gm->start_routine("LevelComplete");
        if (std::string(c.when) == "lost") vc->on_trigger_enter(thing("Water", true));
        ASSERT_EQ(gm->ended, std::string(c.when) != "playing");
        platform::BoxCollider& other = thing(c.tag);
        auto& capsule = other.game_object().add_component<platform::CapsuleCollider>();
        hit(other, 3);
        EXPECT_EQ(vc->HP, c.hp_after);
        EXPECT_EQ(vc->killedpanel->active_self(), c.killed_shown);
        EXPECT_EQ(vc->totalledSplash->active_self(), c.totalled_shown);
        EXPECT_TRUE(gm->ended);
        EXPECT_EQ(capsule.enabled(), std::string(c.tag) != "Customer") << "a customer falls";
    }
    gm->stop_all_routines();
}

// The hit-point rule wrecks the vehicle: whatever drives it is switched off, so it answers no
// more input through the seconds before the failed panel, or before the complete panel when the
// level was already won.
struct WreckCase {
    const char* kind;
    platform::Component& (*fit)(GameObject&);  // the vehicle's controller
    bool won_before;
};

TEST_F(VehicleCollisionTest, AVehicleTotalledOnItsHitPointsIsDrivenNoFurther) {
    using platform::Component;
    const auto car = [](GameObject& o) -> Component& { return o.add_component<platform::CarController>(); };
    const auto bike = [](GameObject& o) -> Component& { return o.add_component<platform::BikeController>(); };
    const auto vehicle = [](GameObject& o) -> Component& { return o.add_component<platform::VehicleController>(); };
    const WreckCase cases[] = {{"car", car, false},  {"bike", bike, false},  {"vehicle", vehicle, false},
                               {"car", car, true},   {"bike", bike, true},   {"vehicle", vehicle, true}};
    platform::BoxCollider& wall = thing("Untagged");
    float placed = 0;
    for (const WreckCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.won_before ? " after the win" : ""));
        gm->stop_all_routines();
        gm->ended = false;
        if (c.won_before) gm->start_routine("LevelComplete");
        GameObject& o = world.create_object(c.kind);
        o.transform().set_position(platform::Vec3(placed += 30, 0, 0));  // apart: injected contacts only
        auto& rb = o.add_component<platform::Rigidbody>();
        rb.useGravity = false;
        Component& controller = c.fit(o);
        auto& v = o.add_component<game::VehicleCollision>();
        v.gameManager = *gm;
        v.HP = 10;
        rb.set_velocity(platform::Vec3(0, 0, 5));
        v.fixed_update();
        v.on_collision_enter(platform::Collision{wall, wall.game_object(), nullptr, platform::Vec3(0, 0, -5), {}});
        ASSERT_EQ(v.HP, 5);
        EXPECT_TRUE(controller.enabled()) << "5 hit points left: still driven";
        v.on_collision_enter(platform::Collision{wall, wall.game_object(), nullptr, platform::Vec3(0, 0, -5), {}});
        EXPECT_EQ(v.HP, 0);
        EXPECT_FALSE(controller.enabled());
        EXPECT_TRUE(gm->ended);
    }
    gm->stop_all_routines();
}

TEST_F(VehicleCollisionTest, HitPointsNoLevelCountsNeverStopTheVehicle) {
    // The takedown level's car: no manager, no hit points authored; its health is HealthScript's.
    platform::BoxCollider& wall = thing("Untagged");
    GameObject& o = world.create_object("car");
    o.transform().set_position(platform::Vec3(-30, 0, 0));
    auto& rb = o.add_component<platform::Rigidbody>();
    rb.useGravity = false;
    auto& controller = o.add_component<platform::CarController>();
    auto& v = o.add_component<game::VehicleCollision>();
    rb.set_velocity(platform::Vec3(0, 0, 5));
    v.fixed_update();
    for (int ram = 0; ram < 2; ++ram)
        v.on_collision_enter(platform::Collision{wall, wall.game_object(), nullptr, platform::Vec3(0, 0, -5), {}});
    EXPECT_EQ(v.HP, 0);
    EXPECT_TRUE(controller.enabled()) << "still driven";
    EXPECT_FALSE(o.get_component<platform::WreckSkid>());
    EXPECT_FALSE(gm->ended);
}

TEST_F(HandOverTest, AMissingNextVehicleIsLoggedAndNothingMoves) {
    // Pickups says a hand-over is due, but the level lists no further vehicle.
    stay(thing("Target", true), 0, 201);
    // The failed hand-over must not count or switch off the car and its input, or the player would
    // be left with nothing to drive. The target still counts as completed.
    EXPECT_EQ(gm->currentPickup, 0);
    EXPECT_TRUE(vc->enabled());
    EXPECT_TRUE(reader->enabled());
    EXPECT_TRUE(vc->trigcompleted);
    EXPECT_TRUE(world.log().contains("no vehicle 1 to hand over to"));
}

}  // namespace
