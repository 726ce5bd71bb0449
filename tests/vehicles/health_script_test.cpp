// Health and damage of the player and of enemies, with contacts injected at exact speeds.
#include "vehicles/health_script.h"

#include <gtest/gtest.h>

#include "core/game_manager_script.h"
#include "flight/radar_system.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/asset_release.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_primitives.h"
#include "platform/render/particle_system.h"
#include "platform/ui/gui_system.h"
#include "platform/ui/image.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_chase_camera.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "tests/platform/vehicles/vehicle_scene.h"
#include "tests/support/named_case.h"
#include "tests/support/test_world.h"
#include "vehicles/basic_input.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// Drives the health script by calling its handlers directly instead of letting bodies collide, so
// that speeds and damage are exact. The fixture sets up a game manager expecting two enemies and a
// player with a health bar; vehicle() and wall() add further objects, set_speed() gives a vehicle
// its speed, and strike() then delivers one contact to one side. Delayed effects such as the
// wreck, the respawning pickup or the end of slow motion appear only when the world is stepped, so
// tests check shortly before and after each delay. A recurring rule is that a player's hit counts
// twice unless an earlier hit has opened the damage window.
class HealthScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        gm = &world.create_object("GameManagerPrefab").add_component<game::GameManagerScript>();
        gm->Total_Enemies = 2;
        player = &vehicle("Player");
        player->fuelbar = world.create_object("bar").add_component<platform::Image>();
        // Lets the components start before a test touches them. Tests that add vehicles later step
        // once more for the same reason.
        world.step();
    }
    game::HealthScript& vehicle(const char* tag) {
        GameObject& o = world.create_object(tag);
        o.set_tag(tag);
        // Apart, so that no real contact joins the injected ones.
        o.transform().set_position(platform::Vec3(10.0f * static_cast<float>(++placed), 0, 0));
        o.add_component<platform::BoxCollider>();
        auto& rb = o.add_component<platform::Rigidbody>();
        // Without gravity the vehicles stay at their places, as there is no ground under them.
        rb.useGravity = false;
        auto& h = o.add_component<game::HealthScript>();
        h.startingHealth = 100;
        h.currentHealth = 100;
        return h;
    }
    // Runs the script's fixed step by hand right after the velocity is set, so that a following
    // strike() works with this speed without a world step in between. Call it before strike().
    static void set_speed(game::HealthScript& h, float speed) {
        h.get_component<platform::Rigidbody>()->set_velocity(platform::Vec3(0, 0, speed));
        h.fixed_update();
    }
    // Only h is told of the contact; the other object's script is not called. The vector and the
    // contact list passed along are zero and empty, so the damage expected in the tests cannot
    // come from them.
    static void strike(game::HealthScript& h, GameObject& other) {
        auto& c = *other.get_component<platform::BoxCollider>();
        h.on_collision_enter(platform::Collision{c, other, other.get_component<platform::Rigidbody>(), platform::Vec3(0), {}});
    }
    GameObject& wall(const char* tag) {
        GameObject& o = world.create_object(tag);
        o.set_tag(tag);
        // Walls are lined up along z and vehicles along x. Both use the same counter, incremented
        // first, so nothing lands on the origin or on another object.
        o.transform().set_position(platform::Vec3(0, 0, 10.0f * static_cast<float>(++placed)));
        o.add_component<platform::BoxCollider>();
        return o;
    }

    // The game's sounds, so that a pickup's clip plays.
    testing_support::TestWorld world{platform::WorldConfig{.data_dir = {}, .asset_dir = TOLVANEER_ASSET_DIR, .seed = 0}};
    game::GameManagerScript* gm = nullptr;
    game::HealthScript* player = nullptr;
    int placed = 0;
};

// The first hit of 3 counts twice, 100 - 6 = 94, and opens the window; the second counts once, 94
// - 3 = 91. Once the window has closed, the last hit costs 10. The enemy's speed has not changed,
// so the larger loss comes from the player's own speed.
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
    // A hit inside the window lowers the health but does not refresh the bar, which still shows
    // 94.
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

// Damage from plain speed starts above 3, and 3.5 costs 4. An explosive deals 300. At speed 3 it
// is the first hit and counts twice, 100 - 600 = -500, and the player is wrecked. At 3.5 the speed
// damage comes first and opens the window, so the blast counts once, 96 - 300 = -204, and inside
// the window no wreck follows even below zero.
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
        // The world is not stepped in this loop, so the new player gets its game manager by hand.
        p.gm = *gm;
        // A failure in an earlier case would otherwise still be set and hide the result of this
        // one.
        gm->ended = false;
        set_speed(p, c.speed);
        GameObject& other = wall(c.tag);
        strike(p, other);
        EXPECT_FLOAT_EQ(p.currentHealth, c.health);
        EXPECT_EQ(gm->ended, c.failed);
        EXPECT_EQ(p.enabled(), !c.failed);
        if (std::string(c.tag) == "Explosive") {
            EXPECT_FALSE(other.active_self());
        }
        gm->stop_all_routines();
    }
}

// Damage to an enemy is not doubled, so 100 brings it to exactly zero, which is enough to kill an
// enemy though not a player. The repeated blow must not raise the kill count again.
TEST_F(HealthScriptTest, EnemyAtExactlyZeroIsDestroyedAndCountedOnce) {
    game::HealthScript& first = vehicle("Enemy");
    game::HealthScript& second = vehicle("Enemy");
    // Both the target for NoOfKilled and the manager's total are 2, so neither event may fire at
    // the first kill and both must fire at the second, raised by the dying enemy alone.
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
    // Both enemies have this name, so finding none means that both are gone.
    EXPECT_FALSE(world.find("Enemy"));
}

// More than a clamp: 80 goes straight to 100, although the 15 gained from 50 would only make it
// 95.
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
    // The enemy is still weak and the player still fast, but slowMo remains set from the first
    // hit, so time keeps its normal speed.
    strike(*player, enemy.game_object());
    EXPECT_EQ(world.time().scale, 1);
    // About 1.05 s of game time passed at half speed; with these 4.1 s the total is 5.15 s, just
    // past the five seconds.
    world.step_seconds(4.1);
    EXPECT_FALSE(player->slowMo);
}

// Both sides of each threshold of the slow-motion rule: an enemy at 20 health or less, hit by a
// player faster than 2.5 m/s while the level is played; the rule starts the takedown zoom. In the
// two seconds between an ending and its result there is no takedown moment: time runs on to the
// result at its own pace and the chase camera stays where it is.
TEST_F(HealthScriptTest, SlowMotionOnlyForAWeakEnemyHitFastInPlayAndItStartsTheZoom) {
    auto& chase = world.create_object("Main Camera").add_component<platform::CarChaseCamera>();
    gm->carControllerCamera = platform::Ref<platform::CarChaseCamera>(&chase);
    player->gm = *gm;
    using Ending = void (*)(game::GameManagerScript&);
    const Ending playing = [](game::GameManagerScript&) {};
    struct Case {
        const char* when;
        Ending end;
        float enemy_health;
        float player_speed;
        bool slow_motion;
    };
    const Case cases[] = {
        {"playing", playing, 20, 2.6f, true},
        {"playing", playing, 21, 3, false},
        {"playing", playing, 20, 2.5f, false},
        {"playing", playing, -5, 10, true},
        {"won", [](game::GameManagerScript& m) { m.start_routine("LevelComplete"); }, 20, 3, false},
        {"lost", [](game::GameManagerScript& m) { m.fail_level(game::LevelLoss::InWater); }, 20, 3,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.when << ", " << c.enemy_health << " health at "
                                        << c.player_speed << " m/s");
        game::HealthScript& enemy = vehicle("Enemy");
        world.step();
        gm->stop_all_routines();
        gm->ended = false;
        player->slowMo = false;
        world.set_time_scale(1);
        chase.thirdPersonDistance = 6.5f;
        c.end(*gm);
        enemy.currentHealth = c.enemy_health;
        set_speed(*player, c.player_speed);
        strike(*player, enemy.game_object());
        EXPECT_EQ(player->slowMo, c.slow_motion);
        EXPECT_EQ(world.time().scale, c.slow_motion ? 0.5 : 1);
        world.step(3);
        EXPECT_EQ(chase.thirdPersonDistance > 6.5f, c.slow_motion) << "the zoom";
        // The zoom is the player's own: it stops with the player's routines.
        player->stop_routine("ZoomCamera");
        player->cancel_invoke();
        enemy.game_object().destroy();
    }
}

// The limit for a player is below zero, not at zero: 20 - 2 * 10 = 0 leaves it alive, and the 3 s
// that follow give a failure time to reach the log.
TEST_F(HealthScriptTest, APlayerAtExactlyZeroHealthSurvives) {
    player->damageactive = false;
    player->currentHealth = 20;
    player->Damage(10);  // counted twice outside the delay window: 0 left
    EXPECT_EQ(player->currentHealth, 0);
    EXPECT_TRUE(player->enabled());
    world.step_seconds(3);
    EXPECT_FALSE(world.log().contains("LevelFailed"))
        << testing::PrintToString(world.log().lines());
    // Closes the window by hand. Inside it even a health below zero would not destroy the player,
    // and the last check would fail.
    player->damageactive = false;
    player->Damage(0.5f);
    EXPECT_FALSE(player->enabled()) << "below 0 the player is destroyed";
}

// The intact model, the wreck and the smoke of a vehicle, all shown as authored at the start.
struct Models {
    GameObject* intact;
    GameObject* wreck;
    GameObject* smoke;
};

// Parents the three models to the vehicle and hides the wreck and the smoke, so that finding
// either one active later proves that the script showed it.
Models give_models(testing_support::TestWorld& world, game::HealthScript& h) {
    Models m{&world.create_object("intact", &h.transform()), &world.create_object("wreck", &h.transform()),
             &world.create_object("smoke", &h.transform())};
    m.wreck->set_active(false);
    m.smoke->set_active(false);
    h.NotDestroyedObjects = *m.intact;
    h.destroyedObjects = *m.wreck;
    h.SmokeParticle = *m.smoke;
    return m;
}

// Contact with an attacking enemy costs 5, counted twice: 100 - 10 = 90. Each case takes a new
// player, since a window left open by the first would change the count.
TEST_F(HealthScriptTest, OnlyAttackingEnemiesHurtOnContact) {
    using Ai = game::HealthScript::EnemyAi;
    struct Case {
        Ai ai;
        float health;
    };
    for (const Case& c : {Case{Ai::Attack, 90}, Case{Ai::Run, 100}, Case{Ai::None, 100}}) {
        SCOPED_TRACE(static_cast<int>(c.ai));
        game::HealthScript& p = vehicle("Player");
        game::HealthScript& enemy = vehicle("Enemy");
        enemy.ActionAfterHit = c.ai;
        world.step();
        set_speed(p, 1);  // too slow for the rule of walls
        strike(p, enemy.game_object());
        EXPECT_FLOAT_EQ(p.currentHealth, c.health);
        EXPECT_EQ(p.damageactive, c.ai == Ai::Attack);
    }
}

// The health of 300 equals the blast, so the enemy ends at exactly zero and is still killed. The
// log line confirms the size of the blow.
TEST_F(HealthScriptTest, AnEnemyOnAnExplosiveIsDestroyedAndClearsTheCinematicCamera) {
    game::HealthScript& enemy = vehicle("Enemy");
    enemy.startingHealth = enemy.currentHealth = 300;
    world.step();
    ASSERT_TRUE(gm->CameraActive);
    GameObject& barrel = wall("Explosive");
    strike(enemy, barrel);
    EXPECT_FALSE(barrel.active_self());
    EXPECT_FALSE(gm->CameraActive);
    EXPECT_FALSE(enemy.enabled());
    EXPECT_EQ(gm->EnemiesKilled, 1);
    EXPECT_TRUE(world.log().contains("DamageDoneEnemy300"));
}

// One point decides whether the wreck is shown: 100 leaves exactly zero and keeps the intact
// model, 101 goes below and swaps the models within 0.2 s. Health reads 0 in both cases because
// the wreck sequence raises -1 to 0. Either way the enemy is removed by 3.2 s.
TEST_F(HealthScriptTest, AnEnemyAtExactlyZeroKeepsItsIntactModelUntilRemoved) {
    struct Case {
        float damage;
        bool wreck_shown;  // 0.2 s after the hit
    };
    for (const Case& c : {Case{100, false}, Case{101, true}}) {
        SCOPED_TRACE(c.damage);
        game::HealthScript& enemy = vehicle("Enemy");
        const Models m = give_models(world, enemy);
        world.step();
        enemy.Damage(c.damage);
        world.step_seconds(0.2);
        EXPECT_EQ(m.intact->active_self(), !c.wreck_shown);
        EXPECT_EQ(m.wreck->active_self(), c.wreck_shown);
        EXPECT_FLOAT_EQ(enemy.currentHealth, 0);
        EXPECT_TRUE(world.find("Enemy"));
        world.step_seconds(3);
        EXPECT_FALSE(world.find("Enemy"));
    }
}

TEST_F(HealthScriptTest, AHealthPickupRestoresAndComesBackLater) {
    const Models m = give_models(world, *player);
    GameObject& revival = world.create_object("revival");
    revival.set_active(false);
    auto& particles = revival.add_component<platform::ParticleSystem>();
    // Neither the particles nor the sound may start by themselves, so that playing later shows
    // that the pickup started them.
    particles.play_on_awake = false;
    player->PartilcesRevival = revival;
    GameObject& pickup = wall("Health");
    pickup.get_component<platform::BoxCollider>()->isTrigger = true;
    auto& sound = pickup.add_component<platform::AudioSource>();
    sound.play_on_awake = false;
    sound.clip = platform::AudioClip("coin");

    // At full health the pickup is left alone.
    player->on_trigger_enter(*pickup.get_component<platform::BoxCollider>());
    EXPECT_FALSE(revival.active_self());
    EXPECT_FALSE(sound.is_playing());

    set_speed(*player, 0);
    player->Damage(30);  // counted twice: 40 left, and the smoke shows
    ASSERT_FLOAT_EQ(player->currentHealth, 40);
    ASSERT_TRUE(m.smoke->active_self());
    player->on_trigger_enter(*pickup.get_component<platform::BoxCollider>());
    EXPECT_FLOAT_EQ(player->currentHealth, 100);
    EXPECT_FLOAT_EQ(player->fuelbar->fill_amount(), 1);
    EXPECT_FALSE(m.smoke->active_self());
    EXPECT_TRUE(revival.active_self());
    EXPECT_TRUE(particles.is_playing());
    EXPECT_TRUE(sound.is_playing());
    EXPECT_EQ(player->g.get(), &pickup);

    // The pickup stays for about a second after being taken and returns about ten seconds after:
    // visible at 0.9 s, hidden at 1.1 s, still hidden at 9.9 s, back at 10.1 s.
    world.step_seconds(0.9);
    EXPECT_TRUE(pickup.active_self());
    world.step_seconds(0.2);
    EXPECT_FALSE(pickup.active_self());
    world.step_seconds(8.8);
    EXPECT_FALSE(pickup.active_self());
    world.step_seconds(0.2);
    EXPECT_TRUE(pickup.active_self());
}

// 51 is chosen because doubled it passes 100: 100 - 102 = -2, below the zero a player can survive.
// The wreck sequence then raises the health to 0 and swaps the models before the respawn is
// called.
TEST_F(HealthScriptTest, ADestroyedPlayerRespawnsAtHalfHealthStillDisabled) {
    const Models m = give_models(world, *player);
    GameObject& wheel = world.create_object("wheel", &player->transform());
    player->Wheel = wheel;
    player->gm = *gm;
    auto& rb = *player->get_component<platform::Rigidbody>();
    player->transform().set_euler_angles(Vec3(0, 90, 170));  // on its roof
    set_speed(*player, 0);
    player->Damage(51);  // 102 counted: below 0
    EXPECT_FALSE(player->enabled());
    EXPECT_FALSE(wheel.active_self());
    world.step_seconds(0.2);
    EXPECT_FALSE(m.intact->active_self());
    EXPECT_TRUE(m.wreck->active_self());
    EXPECT_FLOAT_EQ(player->currentHealth, 0);
    EXPECT_TRUE(gm->ended);

    // Set by hand so that the respawn has something to undo; the body must be free to move again
    // afterwards.
    rb.isKinematic = true;
    const Vec3 before = player->transform().position();
    player->reSpawnPlayerCar();
    EXPECT_FLOAT_EQ(player->currentHealth, 50);
    EXPECT_TRUE(m.intact->active_self());
    EXPECT_FALSE(m.wreck->active_self());
    EXPECT_FALSE(m.smoke->active_self());
    EXPECT_FALSE(rb.isKinematic);
    const Vec3 after = player->transform().position();
    EXPECT_FLOAT_EQ(after.x, before.x);
    // The car is lifted by 3 from where it was wrecked, without moving sideways.
    EXPECT_FLOAT_EQ(after.y, before.y + 3);
    EXPECT_FLOAT_EQ(after.z, before.z);
    const platform::Quat q = player->transform().rotation();
    // A w of 1 or -1 is the identity rotation, so the respawn clears the yaw of 90 as well as the
    // roll.
    EXPECT_NEAR(std::abs(q.w), 1, 1e-6);
    // Brought back, but neither the component nor the wheels come back with it.
    EXPECT_FALSE(player->enabled());
    EXPECT_FALSE(wheel.active_self());
}

}  // namespace

namespace {

// Each call switches both views, starting from a hidden rear camera and a running radar, so three
// calls go there, back and there again.
TEST_F(HealthScriptTest, TheRearViewAndTheVehiclesRadarTakeTurns) {
    GameObject& rear = world.create_object("RearCamera");
    rear.set_active(false);
    player->BackCameraObject = rear;
    // The radar sits on a part of the vehicle, as the shared radar prefab does.
    GameObject& mount = world.create_object("Radar", &player->transform());
    auto& radar = mount.add_component<game::RadarSystem>();
    // Gives the radar something to draw, so that the GUI command list can tell whether it is
    // running.
    radar.NavBG = "radar background";
    world.step();
    struct Step {
        bool rear_shown, radar_on;
    };
    for (const Step expected : {Step{true, false}, Step{false, true}, Step{true, false}}) {
        player->OnBackCamera();
        EXPECT_EQ(rear.active_self(), expected.rear_shown);
        EXPECT_EQ(radar.enabled(), expected.radar_on);
        EXPECT_EQ(player->isBackCameraOn, expected.rear_shown);
        // The GUI commands belong to a frame, so one has to run after the switch before they are
        // checked.
        world.step();
        EXPECT_EQ(world.system<platform::GuiSystem>().commands().empty(), !expected.radar_on);
    }
}

}  // namespace

namespace {

TEST_F(HealthScriptTest, ARemovedWreckLeavesItsModelToBeReleased) {
    game::HealthScript& enemy = vehicle("Enemy");
    GameObject& model = world.create_object("Model", &enemy.transform());
    model.add_component<platform::MeshFilter>().set_mesh(platform::make_box(Vec3(2, 1, 4)));
    // A weak pointer watches the mesh without keeping it alive; a shared one would make the expiry
    // check below fail.
    const std::weak_ptr<platform::Mesh> mesh =
        model.get_component<platform::MeshFilter>()->shared_mesh;
    auto& player_model = world.create_object("PlayerModel", &player->transform())
                             .add_component<platform::MeshFilter>();
    player_model.set_mesh(platform::make_box(Vec3(1)));
    const uint64_t player_mesh = player_model.shared_mesh->id();
    world.step();
    enemy.Damage(300);
    world.step_seconds(2.9);
    // At 2.9 s the wreck is still there, so no release may have been requested yet.
    EXPECT_FALSE(world.system<platform::AssetRelease>().pending());
    world.step_seconds(0.4);  // the wreck goes 3.1 s after the blow
    EXPECT_TRUE(mesh.expired());
    // One more frame lets the requested release run before it is counted.
    world.step();
    auto& release = world.system<platform::AssetRelease>();
    EXPECT_EQ(release.releases(), 1u) << "asked for once the wreck is removed";
    // The player's model is still in the scene, so its mesh must be among those collected as in
    // use.
    EXPECT_TRUE(release.collect().meshes.contains(player_mesh));
}

}  // namespace

namespace {

// The player's vehicle of each kind, ridden on a held key across a wide floor, then totalled.
struct Ride : testing_support::NamedCase {
    platform::Vec3 at, size;
    float mass;
    void (*fit)(GameObject&);  // the controller that drives it on the "Vertical" axis
};

void fit_car(GameObject& o) {
    o.add_component<platform::CarController>().accelAxis = "Vertical";
}
void fit_bike(GameObject& o) {
    o.add_component<platform::BikeController>().accelAxis = "Vertical";
}
void fit_vehicle(GameObject& o, platform::VehicleMode mode) {
    auto& vehicle = o.add_component<platform::VehicleController>();
    vehicle.mode = mode;
    if (mode == platform::VehicleMode::Flight) {
        vehicle.wheelPositions = {{0, -0.5f, 2.2f}, {-1.4f, -0.5f, -0.6f}, {1.4f, -0.5f, -0.6f}};
        vehicle.suspensionDistance = 0.5f;
    }
    o.add_component<game::BasicInput>().accelAxis = "Vertical";
}
void fit_truck(GameObject& o) { fit_vehicle(o, platform::VehicleMode::Ground); }
void fit_plane(GameObject& o) { fit_vehicle(o, platform::VehicleMode::Flight); }

class ATotalledVehicle : public testing::TestWithParam<Ride> {};

TEST_P(ATotalledVehicle, IsDrivenNoFurtherWithTheThrottleStillHeld) {
    const Ride& r = GetParam();
    vehicle_test::DrivingWorld s;
    GameObject& o = s.make_body("vehicle", r.at, r.size, r.mass);
    o.set_tag("Player");
    r.fit(o);
    auto& health = o.add_component<game::HealthScript>();
    health.startingHealth = 100;
    s.run(1);  // settle on the wheels
    s.world.system<platform::Input>().set_axis("Vertical", 1);
    const auto travelled = [&](double seconds) {
        const Vec3 from = o.transform().position();
        s.run(seconds);
        return glm::distance(o.transform().position(), from);
    };
    ASSERT_GT(travelled(1.5), 1) << "driven on the key";

    health.Damage(60);  // counted twice: below 0
    ASSERT_FALSE(health.enabled());
    s.run(6);  // the wreck slides to a stop
    EXPECT_LT(travelled(2), 0.2f) << "still driven with the key held";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ATotalledVehicle,
    testing::Values(Ride{"Car", {0, 0.75f, 0}, {1.8f, 0.8f, 4.2f}, 1200, fit_car},
                    Ride{"Motorbike", {0, 0.7f, 0}, {0.4f, 0.8f, 1.8f}, 220, fit_bike},
                    Ride{"HeavyTruck", {0, 0.75f, 0}, {1.8f, 0.8f, 4.2f}, 1500, fit_truck},
                    Ride{"Plane", {0, 1.2f, 0}, {1.2f, 1, 6}, 900, fit_plane}),
    testing_support::case_name);

}  // namespace
