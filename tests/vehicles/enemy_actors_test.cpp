// The sight volume that spawns pedestrians at the nodes it touches, and the blinking flare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "pedestrians/nodes.h"
#include "pedestrians/pedestrian_behaviour.h"
#include "pedestrians/pedestrian_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/lens_flare.h"
#include "platform/vehicles/navigation_agent.h"
#include "tests/pedestrians/walk_node.h"
#include "tests/support/test_world.h"
#include "vehicles/enemy_in_sight.h"
#include "vehicles/flash.h"

namespace {

using platform::GameObject;

// Builds pools, nodes and sight volumes in one world. Tests make the pool and the sight first and
// then step, since the sight looks for its pool on the first step.
class EnemyInSightTest : public ::testing::Test {
protected:
    game::PedestrianManager& manager(const char* name) {
        GameObject& man = world.create_object("man");
        man.add_component<platform::NavigationAgent>();
        man.add_component<game::PedestrianBehaviour>();
        // The template stays inactive, so it does not walk about itself.
        man.set_active(false);
        auto& pm = world.create_object(name).add_component<game::PedestrianManager>();
        pm.pedsToPool = {man};
        pm.noOfPeds = 5;
        pm.PedsToSpawn = 5;
        return pm;
    }
    platform::BoxCollider& node(platform::Vec3 at, const char* tag = "PedestrianNode") {
        return pedestrian_testing::walk_node(world, "node", at, tag);
    }
    // There is no collider here, so most tests call on_trigger_enter by hand. The sweep adds a
    // body and a trigger volume of its own.
    game::enemyInSight& sight() {
        return world.create_object("sight").add_component<game::enemyInSight>();
    }

    testing_support::TestWorld world;
};

TEST_F(EnemyInSightTest, FindsTheScenesPoolAndSpawnsAWalkerAtEachNodeItTouches) {
    auto& pm = manager("pool");
    auto& eye = sight();
    world.step();
    ASSERT_EQ(eye.pm.get(), &pm);

    auto& first = node({3, 0, 0});
    auto& not_a_node = node({6, 0, 0}, "Untagged");
    eye.on_trigger_enter(first);
    eye.on_trigger_enter(not_a_node);

    // Two colliders were touched, but only the one tagged as a pedestrian node may spawn a walker.
    EXPECT_EQ(pm.CurrentSpawnPeds, 1);
    for (const auto& p : pm.pooledObjects) {
        if (!p->active_self()) continue;
        EXPECT_EQ(p->get_component<game::PedestrianBehaviour>()->ParentNode.get(),
                  &first.game_object());
    }
}

TEST_F(EnemyInSightTest, AnAuthoredPoolIsKept) {
    manager("first pool");
    auto& chosen = manager("second pool");
    auto& eye = sight();
    // The reference is set before the first step, so the search for a pool must leave it alone
    // even though another pool was created earlier.
    eye.pm = chosen;
    world.step();
    EXPECT_EQ(eye.pm.get(), &chosen);
}

TEST_F(EnemyInSightTest, WithoutAPoolInTheSceneNodesAreIgnored) {
    auto& eye = sight();
    world.step();
    EXPECT_FALSE(eye.pm);
    eye.on_trigger_enter(node({0, 0, 0}));  // no crash, nothing to do
}

// A sight volume carried along a street spawns a walker at each node it passes over.
TEST_F(EnemyInSightTest, ASweepOverTheStreetSpawnsAtEveryNodeWithRealTriggers) {
    auto& pm = manager("pool");
    std::vector<GameObject*> nodes;
    // The nodes stand at x = 10, 20 and 30, and the sight starts at 0.
    for (int i = 0; i < 3; ++i) nodes.push_back(&node({10.0f * (i + 1), 0, 0}).game_object());
    auto& eye = sight();
    auto& body = eye.game_object().add_component<platform::Rigidbody>();
    // A kinematic body is moved by its transform, as the loop below does, and not by forces.
    body.isKinematic = true;
    auto& volume = eye.game_object().add_component<platform::BoxCollider>();
    volume.isTrigger = true;
    volume.size = platform::Vec3(2, 2, 2);
    world.step();
    for (int frame = 0; frame < 60 * 5; ++frame) {
        // 300 frames of 8/60 carry the volume 40 units, past the last node at 30. A step of about
        // 0.13 is small beside the volume's width of 2, so it cannot jump over a node.
        eye.transform().translate(platform::Vec3(8.0f / 60, 0, 0));
        world.step();
    }
    // Walkers drawn again leave the pool, so look at every walker under the manager.
    std::vector<GameObject*> spawned_at;
    for (platform::Transform* p : pm.transform().children())
        if (p->game_object().active_self())
            spawned_at.push_back(
                p->game_object().get_component<game::PedestrianBehaviour>()->ParentNode.get());
    // Walkers and nodes come in unrelated orders, so both lists are sorted by address. Equal lists
    // then mean exactly one active walker for each node, with none missing and none doubled.
    std::sort(spawned_at.begin(), spawned_at.end());
    std::sort(nodes.begin(), nodes.end());
    EXPECT_EQ(spawned_at, nodes);
}

// Records the moments the flare turns on and off, in real time.
struct FlareLog {
    std::vector<double> on, off;
    // Only changes are recorded, so a flare that stays lit or dark for many frames adds nothing.
    void sample(const platform::World& world, bool lit) {
        if (lit && !was) on.push_back(world.time().realtime);
        if (!lit && was) off.push_back(world.time().realtime);
        was = lit;
    }
    // Starting from lit makes the first entry an off. The entries then alternate, with off[i]
    // before on[i], and the pairing in the test relies on that.
    bool was = true;  // a flare starts lit
};

TEST(FlashTest, BlinksTwoTenthsOnThenDarkForOneToFourSecondsEvenWhilePaused) {
    testing_support::TestWorld world;
    GameObject& lamp = world.create_object("lamp");
    auto& flare = lamp.add_component<platform::LensFlare>();
    auto& blinker = lamp.add_component<game::flash>();
    // Scaled time stands still from here on, so blinks can only come from real time.
    world.set_time_scale(0);
    world.step();
    ASSERT_EQ(blinker.lf.get(), &flare);

    FlareLog log;
    while (world.time().realtime < 60) {
        world.step();
        log.sample(world, flare.enabled());
    }
    // The longest cycle is 0.2 lit, 0.1 dark and a pause of 4, or 4.3 s, so 60 s hold at least 13
    // of them.
    ASSERT_GE(log.on.size(), 10u);
    const double frame = testing_support::TestWorld::kFrame;
    std::set<long> pauses;
    for (std::size_t i = 0; i + 1 < log.on.size() && i + 1 < log.off.size(); ++i) {
        // off[i] ends a blink; on[i] starts the next one after the dark step and the pause.
        const double lit = log.off[i + 1] - log.on[i];
        // Changes are seen only once per frame, so each end of an interval can be late, hence the
        // two frames of tolerance.
        EXPECT_NEAR(lit, 0.2, 2 * frame) << i;
        const double dark = log.on[i] - log.off[i];
        // A dark time of 3.1 s, for example, is the fixed step of 0.1 and a pause of 3, and the
        // pause must be a whole number of seconds.
        const double pause = dark - 0.1;
        EXPECT_NEAR(pause, std::round(pause), 2 * frame) << i;
        EXPECT_GE(std::lround(pause), 1) << i;
        EXPECT_LE(std::lround(pause), 4) << i;
        pauses.insert(std::lround(pause));
    }
    // A pause drawn only once would leave a single value in the set.
    EXPECT_GE(pauses.size(), 3u);  // the pause is drawn afresh for each blink
}

TEST(FlashTest, WithoutAFlareItBlinksNothingAndKeepsGoing) {
    testing_support::TestWorld world;
    auto& blinker = world.create_object("lamp").add_component<game::flash>();
    world.step_seconds(20);
    EXPECT_FALSE(blinker.lf);
}

}  // namespace
