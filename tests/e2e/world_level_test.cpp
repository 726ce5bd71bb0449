// The world's components in the authored levels, played in process so the test can read what the
// radar draws and what a collision did to a mesh: level 1's radar shows the parking bay ahead,
// level 3's minimap pins the far decoy runway to its rim, and in level 4 ramming a chaser at full
// throttle dents the car through a real Bullet contact, in slow motion, and a health pickup mends
// the hurt car.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "flight/enemy_radar.h"
#include "flight/radar_system.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_filter.h"
#include "platform/ui/gui_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicles/car_chase_camera.h"
#include "tests/support/json_scene_world.h"
#include "vehicles/enemy_damage.h"
#include "vehicles/health_script.h"

namespace {

using platform::GuiCommand;
using platform::Vec2;
using platform::Vec3;

class WorldLevel : public ::testing::Test {
protected:
    void load(const char* level) {
        world.load_scene(level);
        world.step();
        ASSERT_EQ(world.active_scene_name(), level) << testing::PrintToString(world.log().lines());
    }
    std::vector<GuiCommand> draws(const char* texture) {
        platform::GuiSystem& gui = world.system<platform::GuiSystem>();
        std::vector<GuiCommand> out;
        for (const GuiCommand& c : gui.commands())
            if (c.kind == platform::GuiCommandKind::DrawTexture &&
                c.texture == gui.texture(texture))
                out.push_back(c);
        return out;
    }

    testing_support::JsonSceneWorld world{TOLVANEER_ASSET_DIR};
};

TEST_F(WorldLevel, TheFirstLevelsRadarShowsTheBayAheadAndTheCarsHeading) {
    load("1");
    // The radar is on the HUD, which comes up when the level starts.
    ASSERT_EQ(world.system<platform::UiSystem>().tap_object("Canvas/StartPanel/StartButton"), "");
    world.step(3);
    const auto* radar = world.find("Car/Radar")->get_component<game::RadarSystem>();
    ASSERT_TRUE(radar);
    const std::vector<GuiCommand> bay = draws("radar/target");
    ASSERT_EQ(bay.size(), 1u) << "the parking bay, the level's target";
    const Vec2 at = bay[0].matrix.apply(
        Vec2(bay[0].rect.x + bay[0].rect.width / 2, bay[0].rect.y + bay[0].rect.height / 2));
    const Vec2 offset = at - radar->centre();
    EXPECT_NEAR(offset.x, 0, 1.0f);
    EXPECT_LT(offset.y, -20) << "straight ahead, above the centre";
    EXPECT_EQ(draws("radar/heading").size(), 1u);
    EXPECT_EQ(draws("radar/background").size(), 1u);
    // The whole radar sits in the bottom-right corner of the screen.
    EXPECT_GT(radar->corner().x, 700);
    EXPECT_GT(radar->corner().y, 400);
}

TEST_F(WorldLevel, TheLandingLevelsMinimapPinsTheFarDecoyToItsRim) {
    load("3");
    world.step(2);
    const platform::GameObject* plane = world.find("Plane");
    const auto* decoy = plane->get_component<game::EnemyRadar>();
    ASSERT_TRUE(decoy);
    ASSERT_EQ(decoy->near_markers().size(), 1u);
    const int radar = world.layers().name_to_layer("Radar"),
              hidden = world.layers().name_to_layer("Invisible");
    EXPECT_EQ(decoy->near_markers()[0]->layer(), hidden);
    EXPECT_EQ(decoy->borderObjects[0]->layer(), radar);
    EXPECT_NEAR(glm::distance(decoy->borderObjects[0]->transform().position(),
                              plane->transform().position()),
                decoy->switchDistance, 0.01f);
}

TEST_F(WorldLevel, RammingAChaserHeadOnDentsTheCarInASlowMotionTakedown) {
    load("4");
    platform::MeshFilter& body = *world.find("Car/Model")->get_component<platform::MeshFilter>();
    const auto& camera = *world.find("Main Camera")->get_component<platform::CarChaseCamera>();
    const std::vector<Vec3> model = body.shared_mesh->vertices();
    ASSERT_TRUE(
        world.system<platform::UiSystem>().tap_object("Canvas/StartPanel/StartButton").empty());
    world.step_seconds(10.5);  // the first start's control tutorial runs with time frozen
    EXPECT_EQ(body.shared_mesh->vertices(), model) << "landing on its wheels dents nothing";
    world.system<platform::Input>().set_axis("Vertical", 1);
    // Straight at the first chaser, which drives straight back: the crash comes in slow motion
    // with the chase camera pulled back, and both are over a few seconds later.
    double slowest = 1;
    float farthest = camera.thirdPersonDistance;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        world.step();
        slowest = std::min(slowest, world.time().scale);
        farthest = std::max(farthest, camera.thirdPersonDistance);
    }
    EXPECT_EQ(slowest, 0.5);
    EXPECT_EQ(farthest, 8);
    EXPECT_EQ(world.time().scale, 1);
    EXPECT_EQ(camera.thirdPersonDistance, 6.5f);
    const std::vector<Vec3>& dented = body.shared_mesh->vertices();
    ASSERT_EQ(dented.size(), model.size());
    std::size_t front = 0, rear = 0;
    for (std::size_t k = 0; k < model.size(); ++k)
        if (dented[k] != model[k]) ++(model[k].z > 0 ? front : rear);
    EXPECT_GT(front, 0u) << "the nose that struck";
    EXPECT_GT(front, rear);
    EXPECT_FALSE(world.find("Car")->get_component<game::EnemyDamage>()->sleep);
}

}  // namespace

namespace {

TEST_F(WorldLevel, AHealthPickupMendsTheHurtCarAndComesBackLater) {
    load("4");
    platform::GameObject& car = *world.find("Car");
    auto& health = *car.get_component<game::HealthScript>();
    // No chaser in the way of this test: it is about the pickup alone.
    world.find("Enemy1")->set_active(false);
    ASSERT_TRUE(
        world.system<platform::UiSystem>().tap_object("Canvas/StartPanel/StartButton").empty());
    world.step_seconds(10.5);
    const platform::GameObject* fill = world.find("Canvas/InGameUI/Combat/Health/Track/Fill");
    ASSERT_TRUE(fill) << "the health bar shows on the HUD";
    const platform::Image& bar = *fill->get_component<platform::Image>();
    platform::GameObject& pickup = *world.find("HealthPickup1");
    const auto park_at = [&](const Vec3& at) {
        car.transform().set_position(at);
        car.get_component<platform::Rigidbody>()->set_velocity(Vec3(0));
        world.step_seconds(0.5);
    };
    // At full health the car stops on the pickup and leaves it there.
    park_at(pickup.transform().position());
    EXPECT_TRUE(pickup.active_self()) << "left where it was";
    park_at(pickup.transform().position() + Vec3(0, 0, -10));
    // Hurt, it takes it.
    health.Damage(20);
    EXPECT_FLOAT_EQ(bar.fill_amount(), 0.6f);
    park_at(pickup.transform().position());
    EXPECT_FLOAT_EQ(health.currentHealth, health.startingHealth);
    EXPECT_FLOAT_EQ(bar.fill_amount(), 1);
    world.step_seconds(1);
    EXPECT_FALSE(pickup.active_self()) << "taken";
    world.step_seconds(10);
    EXPECT_TRUE(pickup.active_self()) << "back again";
}

TEST_F(WorldLevel, TheRearViewButtonSwapsTheMirrorForTheRadar) {
    load("4");
    platform::GameObject& car = *world.find("Car");
    platform::GameObject& mirror = car.transform().find("RearCamera")->game_object();
    const auto* radar = car.get_component_in_children<game::RadarSystem>(true);
    ASSERT_TRUE(radar);
    // The button is on the HUD, which comes up when the level starts.
    ASSERT_EQ(world.system<platform::UiSystem>().tap_object("Canvas/StartPanel/StartButton"), "");
    world.step();
    for (const bool rear : {true, false}) {
        SCOPED_TRACE(rear);
        ASSERT_EQ(world.system<platform::UiSystem>().tap_object("Canvas/InGameUI/RearViewControls/RearView"), "");
        world.step();
        EXPECT_EQ(mirror.active_self(), rear);
        EXPECT_EQ(radar->enabled(), !rear);
        EXPECT_EQ(draws("radar/background").size(), rear ? 0u : 1u);
    }
}

}  // namespace
