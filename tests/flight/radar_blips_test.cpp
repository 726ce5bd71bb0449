// Minimap markers: two per tracked object, the near one shown within the switch distance, the
// border one pinned to the minimap's edge beyond it.
#include <gtest/gtest.h>

#include "flight/enemy_radar.h"
#include "flight/radar.h"
#include "platform/game_object.h"
#include "tests/support/test_world.h"

namespace {

using platform::GameObject;
using platform::Vec3;

class RadarBlipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.layers().define(10, "Radar");
        world.layers().define(11, "Invisible");
        marker = &world.create_object("marker template");
        marker->set_active(false);
    }
    template <class T>
    T& blips(float switch_distance) {
        GameObject& plane = world.create_object("plane");
        T& b = plane.add_component<T>();
        b.radarPrefab = *marker;
        b.helpTransform = world.create_object("aim", &plane.transform());
        b.switchDistance = switch_distance;
        return b;
    }
    GameObject& tracked(const Vec3& at) {
        GameObject& t = world.create_object("runway");
        t.transform().set_position(at);
        return t;
    }

    testing_support::TestWorld world;
    GameObject* marker = nullptr;
};

TEST_F(RadarBlipsTest, FarObjectsShowABorderMarkerOnTheRimAndNearOnesTheirOwn) {
    auto& b = blips<game::EnemyRadar>(40);
    GameObject& runway = tracked(Vec3(30, 0, 40));  // 50 m from the plane
    b.trackedObjects = {runway};
    world.step();
    ASSERT_EQ(b.near_markers().size(), 1u);
    ASSERT_EQ(b.borderObjects.size(), 1u);
    GameObject& near = *b.near_markers()[0];
    GameObject& border = *b.borderObjects[0];
    EXPECT_EQ(near.transform().parent(), &runway.transform());
    EXPECT_EQ(border.transform().parent(), &runway.transform());
    EXPECT_NEAR(glm::distance(near.transform().position(), runway.transform().position()), 0,
                1e-4f);

    EXPECT_EQ(near.layer(), 11);
    EXPECT_EQ(border.layer(), 10);
    const Vec3 pinned = border.transform().position();
    EXPECT_NEAR(pinned.x, 24, 1e-3f) << "40 m along the line to the runway";
    EXPECT_NEAR(pinned.z, 32, 1e-3f);

    // Approaching to exactly the switch distance: the near marker is the one drawn, and the border
    // marker is left where it was last placed (it rides with the runway, as its child).
    b.game_object().transform().set_position(Vec3(30, 0, 0));
    world.step();
    EXPECT_EQ(near.layer(), 10);
    EXPECT_EQ(border.layer(), 11);
    EXPECT_NEAR(glm::distance(border.transform().position(), pinned), 0, 1e-4f);
}

TEST_F(RadarBlipsTest, BothNamesKeepTheirOwnSetsAndAnEmptySetDoesNothing) {
    auto& targets = blips<game::Radar>(100);
    auto& enemies = blips<game::EnemyRadar>(100);
    auto& idle = blips<game::Radar>(100);
    targets.trackedObjects = {tracked(Vec3(0, 0, 50)), tracked(Vec3(0, 0, 500))};
    enemies.trackedObjects = {tracked(Vec3(300, 0, 0))};
    const std::size_t before = world.active_scene().objects().size();
    world.step(3);
    EXPECT_EQ(world.active_scene().objects().size(), before + 6)
        << "two markers per tracked object, once";
    EXPECT_EQ(targets.near_markers()[0]->layer(), 10);
    EXPECT_EQ(targets.near_markers()[1]->layer(), 11);
    EXPECT_EQ(enemies.borderObjects[0]->layer(), 10);
    EXPECT_TRUE(idle.near_markers().empty());
    EXPECT_TRUE(idle.borderObjects.empty());
}

}  // namespace
