// A destroyed enemy with real Bullet contacts and the game's own layer table: the wreck still
// lies on the ground, but the player's car drives through it unhurt, where a live enemy blocks it
// and costs it health.
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager_script.h"
#include "platform/assets/asset_tables.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/named_case.h"
#include "tests/support/test_world.h"
#include "vehicles/health_script.h"

namespace {

using platform::GameObject;
using platform::Vec3;

struct Encounter : testing_support::NamedCase {
    bool wrecked;
};

class WreckPhysics : public ::testing::TestWithParam<Encounter> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(platform::load_layer_names(world, error)) << error;
        world.create_object("GameManagerPrefab")
            .add_component<game::GameManagerScript>()
            .Total_Enemies = 2;
        GameObject& ground = world.create_object("Ground");
        ground.transform().set_position(Vec3(0, -0.5f, 0));
        ground.add_component<platform::BoxCollider>().size = Vec3(40, 1, 80);
        enemy = &car("Enemy", Vec3(0, 0.75f, 10), 1.5f);
        // The bumper the destruction switches off; it sticks out towards the player.
        GameObject& bumper = world.create_object("Collider", &enemy->transform());
        bumper.transform().set_local_position(Vec3(0, 0, -2.25f));
        bumper.add_component<platform::BoxCollider>().size = Vec3(2, 1, 0.5f);
        // The player floats clear of the ground, so only the enemy can stop it.
        player = &car("Player", Vec3(0, 1.1f, 0), 1);
        player->get_component<platform::Rigidbody>()->useGravity = false;
        world.step(10);
    }

    GameObject& car(const char* tag, const Vec3& at, float height) {
        GameObject& o = world.create_object(tag);
        o.set_tag(tag);
        o.set_layer(world.layers().name_to_layer(tag));
        o.transform().set_position(at);
        o.add_component<platform::BoxCollider>().size = Vec3(2, height, 4);
        o.add_component<platform::Rigidbody>().mass = 1000;
        auto& h = o.add_component<game::HealthScript>();
        h.startingHealth = 100;
        return o;
    }

    testing_support::TestWorld world{
        platform::WorldConfig{.data_dir = {}, .asset_dir = TOLVANEER_ASSET_DIR, .seed = 0}};
    GameObject* enemy = nullptr;
    GameObject* player = nullptr;
};

TEST_P(WreckPhysics, AWreckNeitherBlocksNorHurtsThePlayer) {
    const bool wrecked = GetParam().wrecked;
    auto& enemy_health = *enemy->get_component<game::HealthScript>();
    if (wrecked) {
        enemy_health.Damage(1000);
        ASSERT_EQ(enemy->layer(), world.layers().name_to_layer("DeadEnemy"));
    }
    const float enemy_height = enemy->transform().position().y;
    player->get_component<platform::Rigidbody>()->set_velocity(Vec3(0, 0, 8));
    world.step(120);  // 2 s, before the wreck is taken away
    auto& player_health = *player->get_component<game::HealthScript>();
    EXPECT_EQ(player_health.currentHealth, wrecked ? 100 : 90);
    const float speed = player->get_component<platform::Rigidbody>()->velocity().z;
    if (wrecked) {
        EXPECT_NEAR(speed, 8, 0.01f);
        EXPECT_GT(player->transform().position().z, 14);  // through and out the far side
        EXPECT_NEAR(enemy->transform().position().z, 10, 0.01f);
    } else {
        EXPECT_LT(speed, 6);
    }
    // The wreck still lies on the ground.
    EXPECT_NEAR(enemy->transform().position().y, enemy_height, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Enemies, WreckPhysics,
                         ::testing::Values(Encounter{"Alive", false}, Encounter{"Wrecked", true}),
                         testing_support::case_name);

}  // namespace
