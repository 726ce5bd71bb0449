// Health and damage of the player and of enemies, with contacts injected at exact speeds.
#include <gtest/gtest.h>

#include "core/game_manager_script.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "tests/support/test_world.h"
#include "vehicles/health_script.h"

namespace {

using platform::GameObject;

class HealthScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        gm = &world.create_object("GameManagerPrefab").add_component<game::GameManagerScript>();
        gm->Total_Enemies = 2;
        player = &vehicle("Player");
        player->fuelbar = world.create_object("bar").add_component<platform::Image>();
        world.step();
    }
    game::HealthScript& vehicle(const char* tag) {
        GameObject& o = world.create_object(tag);
        o.set_tag(tag);
        // Apart, so that no real contact joins the injected ones.
        o.transform().set_position(platform::Vec3(10.0f * static_cast<float>(++placed), 0, 0));
        o.add_component<platform::BoxCollider>();
        auto& rb = o.add_component<platform::Rigidbody>();
        rb.useGravity = false;
        auto& h = o.add_component<game::HealthScript>();
        h.startingHealth = 100;
        h.currentHealth = 100;
        return h;
    }
    static void set_speed(game::HealthScript& h, float speed) {
        h.get_component<platform::Rigidbody>()->set_velocity(platform::Vec3(0, 0, speed));
        h.fixed_update();
    }
    static void strike(game::HealthScript& h, GameObject& other) {
        auto& c = *other.get_component<platform::BoxCollider>();
        h.on_collision_enter(platform::Collision{c, other, other.get_component<platform::Rigidbody>(), platform::Vec3(0), {}});
    }
    GameObject& wall(const char* tag) {
        GameObject& o = world.create_object(tag);
        o.set_tag(tag);
        o.transform().set_position(platform::Vec3(0, 0, 10.0f * static_cast<float>(++placed)));
        o.add_component<platform::BoxCollider>();
        return o;
    }

    testing_support::TestWorld world;
    game::GameManagerScript* gm = nullptr;
    game::HealthScript* player = nullptr;
    int placed = 0;
};

TEST_F(HealthScriptTest, RammedByAnEnemyCountsTwiceOutsideTheWindowOnceInside) {
    game::HealthScript& enemy = vehicle("Enemy");
    world.step();
    set_speed(enemy, 6);
    set_speed(*player, 4);
    strike(*player, enemy.game_object());
    EXPECT_FLOAT_EQ(player->currentHealth, 94);
    EXPECT_FLOAT_EQ(player->fuelbar->fill_amount(), 0.94f);
    EXPECT_TRUE(player->damageactive);
    world.step_seconds(2);
    strike(*player, enemy.game_object());
    EXPECT_FLOAT_EQ(player->currentHealth, 91);
    EXPECT_FLOAT_EQ(player->fuelbar->fill_amount(), 0.94f);
    world.step_seconds(3.1);
    EXPECT_FALSE(player->damageactive);
    set_speed(*player, 6);
    strike(*player, enemy.game_object());
    EXPECT_FLOAT_EQ(player->currentHealth, 81);
}

struct WallCase {
    const char* tag;
    float speed;
    float health;
    bool failed;
};

TEST_F(HealthScriptTest, WallsAndExplosives) {
    const WallCase cases[] = {
        {"Untagged", 3, 100, false},
        {"Untagged", 3.5f, 96, false},
        {"Explosive", 3, 0, true},  // -500, floored by the wreck sequence
        {"Explosive", 3.5f, -204, false},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.speed));
        game::HealthScript& p = vehicle("Player");
        p.gm = *gm;
        gm->ended = false;
        set_speed(p, c.speed);
        GameObject& other = wall(c.tag);
        strike(p, other);
        EXPECT_FLOAT_EQ(p.currentHealth, c.health);
        EXPECT_EQ(gm->ended, c.failed);
        EXPECT_EQ(p.enabled(), !c.failed);
        if (std::string(c.tag) == "Explosive") EXPECT_FALSE(other.active_self());
        gm->stop_all_routines();
    }
}

TEST_F(HealthScriptTest, EnemyAtExactlyZeroIsDestroyedAndCountedOnce) {
    game::HealthScript& first = vehicle("Enemy");
    game::HealthScript& second = vehicle("Enemy");
    first.NoKilled = second.NoKilled = 2;
    int all = 0, nth = 0;
    for (auto* e : {&first, &second}) {
        e->AllKilled.add_listener([&] { ++all; });
        e->NoOfKilled.add_listener([&] { ++nth; });
    }
    world.step();
    first.Damage(100);
    first.Damage(100);
    EXPECT_EQ(gm->EnemiesKilled, 1);
    EXPECT_EQ(first.game_object().layer(), game::HealthScript::kDestroyedLayer);
    EXPECT_EQ(all + nth, 0);
    second.Damage(300);
    EXPECT_EQ(gm->EnemiesKilled, 2);
    EXPECT_EQ(all, 1);
    EXPECT_EQ(nth, 1);
    world.step_seconds(3.2);
    world.step();
    EXPECT_FALSE(world.find("Enemy"));
}

TEST_F(HealthScriptTest, UpdateHealthIsCapped) {
    player->currentHealth = 80;
    player->UpdateHealth();
    EXPECT_FLOAT_EQ(player->currentHealth, 100);
    player->currentHealth = 50;
    player->UpdateHealth();
    EXPECT_FLOAT_EQ(player->currentHealth, 65);
}

TEST_F(HealthScriptTest, SlowMotionAtMostOncePerFiveSeconds) {
    game::HealthScript& enemy = vehicle("Enemy");
    world.step();
    enemy.currentHealth = 20;
    set_speed(*player, 3);
    strike(*player, enemy.game_object());
    EXPECT_TRUE(player->slowMo);
    EXPECT_EQ(world.time().scale, 0.5);
    world.step_seconds(2.1);  // one second of game time at half speed
    EXPECT_EQ(world.time().scale, 1);
    strike(*player, enemy.game_object());
    EXPECT_EQ(world.time().scale, 1);
    world.step_seconds(4.1);
    EXPECT_FALSE(player->slowMo);
}

}  // namespace
