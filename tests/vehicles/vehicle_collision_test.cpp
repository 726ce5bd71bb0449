// Contact rules of a vehicle, with contacts injected at exact speeds.
#include <gtest/gtest.h>

#include "core/game_manager_script.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/support/test_world.h"
#include "vehicles/look_at.h"
#include "vehicles/vehicle_collision.h"

namespace {

using platform::GameObject;

class VehicleCollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& manager = world.create_object("GameManagerPrefab");
        gm = &manager.add_component<game::GameManagerScript>();
        GameObject& car = world.create_object("car");
        body = &car.add_component<platform::Rigidbody>();
        body->useGravity = false;
        vc = &car.add_component<game::VehicleCollision>();
        vc->gameManager = *gm;
        vc->HP = 100;
        GameObject& ui = world.create_object("ui");
        vc->HPText = ui.add_component<platform::Text>();
        vc->fuelbar = world.create_object("bar").add_component<platform::Image>();
        GameObject& gauge = world.create_object("gauge");
        vc->parkingSplash = gauge.add_component<platform::Image>();
        vc->parkingSplash->set_fill_amount(0);
        vc->totalledSplash = world.create_object("totalled");
        vc->totalledSplash->set_active(false);
        vc->killedpanel = world.create_object("killed");
        vc->killedpanel->set_active(false);
        vc->target2 = world.create_object("target2");
        vc->target2->set_active(false);
        GameObject& arrow = world.create_object("arrow");
        vc->arrow = arrow.add_component<game::LookAt>();
        for (const char* name : {"p1", "p2", "p3", "final"}) markers.push_back(&world.create_object(name));
        vc->FollowP1 = *markers[0];
        vc->FollowP2 = *markers[1];
        vc->FollowP3 = *markers[2];
        vc->target = *markers[3];
        for (int i = 1; i < 4; ++i) markers[i]->set_active(false);
    }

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
        vc->fixed_update();
        const platform::Collision c{other, other.game_object(), nullptr, platform::Vec3(0, 0, -speed), {}};
        vc->on_collision_enter(c);
    }
    void stay(platform::BoxCollider& zone, float speed, int steps) {
        body->set_velocity(platform::Vec3(0, 0, speed));
        for (int i = 0; i < steps; ++i) vc->on_trigger_stay(zone);
    }
    float gauge() const { return vc->parkingSplash->fill_amount(); }

    testing_support::TestWorld world;
    game::GameManagerScript* gm = nullptr;
    platform::Rigidbody* body = nullptr;
    game::VehicleCollision* vc = nullptr;
    std::vector<GameObject*> markers;
};

struct DamageCase {
    const char* tag;
    float speed;
    bool applydamage;
    int hp_after;
    bool failed;
};

TEST_F(VehicleCollisionTest, CollisionDamageRules) {
    const DamageCase cases[] = {
        {"Untagged", 2.0f, true, 100, false},  {"Untagged", 2.01f, true, 95, false},
        {"Trailer", 30.0f, true, 100, false},  {"Untagged", 30.0f, false, 100, false},
        {"Customer", 3.0f, true, 95, true},    {"Customer", 3.0f, false, 100, true},
        {"Customer", 0.5f, true, 100, false},  {"soldier", 1.0f, false, 100, false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.speed));
        vc->HP = 100;
        vc->applydamage = c.applydamage;
        gm->ended = false;
        vc->killedpanel->set_active(false);
        hit(thing(c.tag), c.speed);
        EXPECT_EQ(vc->HP, c.hp_after);
        EXPECT_EQ(gm->ended, c.failed);
        EXPECT_EQ(vc->killedpanel->active_self(), c.failed);
        gm->stop_all_routines();
    }
}

TEST_F(VehicleCollisionTest, HitPointsFloorAtZeroAndFail) {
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
    EXPECT_FLOAT_EQ(vc->fuelbar->fill_amount(), 0.475f);
}

TEST_F(VehicleCollisionTest, WaterFailsAndZonesPauseTheClock) {
    gm->allowTimer = true;
    auto& zone = thing("Target", true);
    vc->on_trigger_enter(zone);
    EXPECT_FALSE(gm->allowTimer);
    vc->on_trigger_exit(zone);
    EXPECT_TRUE(gm->allowTimer);
    EXPECT_FALSE(gm->ended);
    vc->on_trigger_enter(thing("Water", true));
    EXPECT_TRUE(gm->ended);
}

TEST_F(VehicleCollisionTest, RoutePointsOutOfOrder) {
    vc->on_trigger_enter(thing("point3", true));
    EXPECT_EQ(vc->arrow->i, 3);
    EXPECT_TRUE(markers[3]->active_self());
    EXPECT_FALSE(markers[2]->active_self());
}

TEST_F(VehicleCollisionTest, GaugeFillsInFourSecondsHoldsWhenFastResetsOnExit) {
    auto& zone = thing("CompleteTag", true);
    stay(zone, 1.9f, 150);  // 3 s
    EXPECT_NEAR(gauge(), 0.75f, 1e-4);
    stay(zone, 2.0f, 100);  // too fast: holds
    EXPECT_NEAR(gauge(), 0.75f, 1e-4);
    vc->on_trigger_exit(zone);
    EXPECT_EQ(gauge(), 0);
    stay(zone, 0, 199);
    EXPECT_FALSE(gm->ended);
    stay(zone, 0, 2);
    EXPECT_TRUE(gm->ended);
    EXPECT_EQ(gauge(), 0);
}

TEST_F(VehicleCollisionTest, CompletedTargetStopsTargetGaugesButNotCompletionZones) {
    int fired = 0;
    vc->OnTrg.add_listener([&] { ++fired; });
    gm->Pickups = 0;  // no hand-over in this level
    auto& zone = thing("Target", true);
    stay(zone, 0, 201);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(vc->trigcompleted);
    EXPECT_EQ(gauge(), 1);  // stays full until the vehicle leaves
    vc->on_trigger_exit(zone);
    stay(zone, 0, 300);
    EXPECT_EQ(gauge(), 0);
    stay(thing("CompleteTag", true), 0, 201);
    EXPECT_TRUE(gm->ended);
}

TEST_F(VehicleCollisionTest, HandOverToTheNextVehicle) {
    GameObject& next = world.create_object("truck");
    auto& next_body = next.add_component<platform::Rigidbody>();
    next_body.drag = 1000;
    next_body.useGravity = false;
    auto& next_vc = next.add_component<game::VehicleCollision>();
    next_vc.mycar = game::VehicleType::Car;
    next.set_active(false);
    gm->Vehicles = {vc->game_object(), next};
    auto& zone = thing("Target", true);
    stay(zone, 0, 201);
    EXPECT_EQ(gm->currentPickup, 1);
    EXPECT_EQ(gm->Vehicle.get(), &next);
    EXPECT_TRUE(next.active_self());
    EXPECT_EQ(next_body.drag, 0);
    EXPECT_TRUE(next_body.useGravity);
    EXPECT_EQ(body->drag, 1000);
    EXPECT_FALSE(zone.game_object().active_self());
    EXPECT_TRUE(vc->target2->active_self());
    EXPECT_EQ(gauge(), 0);
    EXPECT_FALSE(vc->enabled());
    ASSERT_EQ(vc->arrow->target.size(), 1u);
    EXPECT_EQ(vc->arrow->target[0].get(), vc->target2.get());
}

}  // namespace
