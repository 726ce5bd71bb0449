// The radars of the night approach as authored: the minimap pins the far decoy to its rim while
// the main view sees no marker at all, and the tower's gate turns both the minimap and the screen
// radar from the decoy to the real runway.
#include <gtest/gtest.h>

#include <vector>

#include "core/ui_controller.h"
#include "flight/enemy_radar.h"
#include "flight/radar.h"
#include "flight/radar_system.h"
#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/gui_system.h"
#include "platform/ui/ui_system.h"
#include "tests/support/json_scene_world.h"

namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

class NightApproachRadar : public ::testing::Test {
protected:
    void SetUp() override {
        world.system<platform::GuiSystem>().set_texture_size("radar/target", Vec2(16, 16));
        world.load_scene("8");
        world.step();
        // The brief's OK brings up the HUD, and the screen radar with it; the control tutorial,
        // which would freeze time, is left out.
        game::UIController::tut = false;
        ASSERT_EQ(world.system<platform::UiSystem>().tap_object("Canvas/MissionBrief/OkButton"), "");
        world.step();
        plane = world.find("Plane");
        ASSERT_TRUE(plane);
    }
    int layer(const char* name) { return world.layers().name_to_layer(name); }
    const platform::Camera& camera(const char* path) {
        const GameObject* o = world.find(path);
        EXPECT_TRUE(o) << path;
        return *o->get_component<platform::Camera>();
    }
    // Where the screen radar drew its target blips in the last pass, from its centre.
    std::vector<Vec2> target_blips() {
        auto& gui = world.system<platform::GuiSystem>();
        const auto* radar = world.find("Plane/Radar")->get_component<game::RadarSystem>();
        std::vector<Vec2> out;
        for (const platform::GuiCommand& c : gui.commands())
            if (c.kind == platform::GuiCommandKind::DrawTexture &&
                c.texture == gui.texture("radar/target"))
                out.push_back(c.matrix.apply(
                                  Vec2(c.rect.x + c.rect.width / 2, c.rect.y + c.rect.height / 2)) -
                              radar->centre());
        return out;
    }
    void fly_to(const Vec3& at) {
        plane->transform().set_position(at);
        world.step(3);
    }

    testing_support::JsonSceneWorld world{TOLVANEER_ASSET_DIR};
    GameObject* plane = nullptr;
};

TEST_F(NightApproachRadar, TheMinimapPinsTheFarDecoyToItsRimAndOnlyTheRadarCameraSeesMarkers) {
    const auto& decoy = plane->get_component<game::EnemyRadar>()->borderObjects;
    const auto& decoy_near = plane->get_component<game::EnemyRadar>()->near_markers();
    ASSERT_EQ(decoy.size(), 1u);
    ASSERT_EQ(decoy_near.size(), 1u);
    EXPECT_EQ(decoy[0]->layer(), layer("Radar"));
    EXPECT_EQ(decoy_near[0]->layer(), layer("Invisible"));
    const float switch_distance = plane->get_component<game::EnemyRadar>()->switchDistance;
    // The border marker belongs on the line from plane to decoy, `switchDistance` away from the
    // plane: with a distance of 40, a target at (30, 0, 40) would be pinned at (24, 0, 32).
    const Vec3 from_plane = decoy[0]->transform().position() - plane->transform().position();
    EXPECT_NEAR(glm::length(from_plane), switch_distance, 0.5f);
    const Vec3 to_decoy =
        world.find("FalseRadarpoint")->transform().position() - plane->transform().position();
    // For unit vectors a dot product above 0.999 leaves at most about 2.5 degrees between the two
    // directions.
    EXPECT_GT(glm::dot(glm::normalize(from_plane), glm::normalize(to_decoy)), 0.999f)
        << "on the line to the decoy";

    // The real runway's markers wait under its hidden radar point.
    const auto& runway = plane->get_component<game::Radar>()->borderObjects;
    ASSERT_EQ(runway.size(), 1u);
    // Asked of the hierarchy, since the marker is a child of the tracked point and disappears with
    // it whatever its own flag says.
    EXPECT_FALSE(runway[0]->active_in_hierarchy());

    EXPECT_FALSE(camera("CameraRig/Main Camera").sees_layer(layer("Radar")));
    EXPECT_FALSE(camera("CameraRig/Main Camera").sees_layer(layer("Invisible")));
    EXPECT_TRUE(camera("RadarCamera").sees_layer(layer("Radar")));
    EXPECT_FALSE(camera("RadarCamera").sees_layer(layer("Invisible")));
}

TEST_F(NightApproachRadar, TheGateTurnsBothRadarsFromTheDecoyToTheRealRunway) {
    // Kept as a value because the gate hides this object, after which `find` no longer returns it.
    const Vec3 decoy = world.find("FalseRadarpoint")->transform().position();
    fly_to(decoy + Vec3(0, 30, -300));
    ASSERT_EQ(target_blips().size(), 1u) << "the screen radar leads to the decoy";
    EXPECT_LT(target_blips()[0].y, 0) << "ahead";
    EXPECT_NEAR(target_blips()[0].x, 0, 2);

    fly_to(world.find("BriefPoint")->transform().position() + Vec3(0, 30, 0));
    EXPECT_TRUE(world.find("Canvas/FlightBrief"));
    EXPECT_FALSE(world.find("FalseRadarpoint"));
    ASSERT_TRUE(world.find("RunwayRadarObject"));
    const auto& runway = plane->get_component<game::Radar>()->borderObjects;
    EXPECT_TRUE(runway[0]->active_in_hierarchy());
    EXPECT_EQ(runway[0]->layer(), layer("Radar")) << "the real runway, far, on the rim";

    world.set_time_scale(1);  // the briefing's OK
    const Vec3 real = world.find("RunwayRadarObject")->transform().position();
    // The same spot that showed the decoy before, so distance cannot explain the empty radar.
    fly_to(decoy + Vec3(0, 30, -300));
    EXPECT_TRUE(target_blips().empty()) << "the decoy is gone from the screen radar";
    // Turned before the move, so the frames in `fly_to` draw with the new heading. On a map that
    // ignored the heading, a runway 300 m to the east would lie to the right with y near 0, not
    // ahead.
    plane->transform().set_euler_angles(Vec3(0, 90, 0));
    fly_to(real + Vec3(-300, 30, 0));
    ASSERT_EQ(target_blips().size(), 1u);
    EXPECT_LT(target_blips()[0].y, 0) << "the real runway ahead of the plane turned east";
    EXPECT_NEAR(target_blips()[0].x, 0, 2);
}

}  // namespace
