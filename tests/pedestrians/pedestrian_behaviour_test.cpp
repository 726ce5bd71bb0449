// Walkers on the node network: the choice of the next node at each touch, dead ends and broken
// links, and a whole walk around a network with real triggers.
#include "pedestrians/pedestrian_behaviour.h"

#include <gtest/gtest.h>

#include <map>

#include "pedestrians/nodes.h"
#include "pedestrians/pedestrian_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/ai_character_control.h"
#include "platform/vehicles/navigation_agent.h"
#include "tests/pedestrians/walk_node.h"
#include "tests/support/test_world.h"

namespace {

using platform::GameObject;
using platform::Ref;

// Fixture with one walker and a network made by hand. Tests create nodes, join them with link()
// and pass a node's collider straight to on_trigger_enter(), so a touch needs no movement or
// physics. The outcome is read in two places: currentTargetNode, the walker's own record, and
// control->target, which steers it.
class PedestrianBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& w = world.create_object("walker");
        agent = &w.add_component<platform::NavigationAgent>();
        control = &w.add_component<platform::AiCharacterControl>();
        walker = &w.add_component<game::PedestrianBehaviour>();
        // The walker does not get its agent and character control from the object in these tests;
        // both references are assigned here before the first frame.
        walker->nma = *agent;
        walker->aicc = *control;
        walker->speed = 1.5f;
    }
    // Returns the collider because that is what on_trigger_enter() takes; the node object is
    // reached through game_object().
    platform::BoxCollider& node(const char* name, platform::Vec3 at = {},
                                const char* tag = "PedestrianNode") {
        return pedestrian_testing::walk_node(world, name, at, tag);
    }
    // Replaces the whole list, so linking to an empty list turns a node back into a dead end.
    // Links run one way only.
    static void link(platform::BoxCollider& from, std::vector<Ref<GameObject>> to) {
        from.get_component<game::Nodes>()->connect_Nodes = std::move(to);
    }

    testing_support::TestWorld world;
    platform::NavigationAgent* agent = nullptr;
    platform::AiCharacterControl* control = nullptr;
    game::PedestrianBehaviour* walker = nullptr;
};

TEST_F(PedestrianBehaviourTest, FirstFrameSetsTheWalkersOwnPace) {
    // A different speed is set beforehand to show that the walker's own 1.5 overwrites it in the
    // first frame.
    agent->speed = 0.5f;
    world.step();
    EXPECT_FLOAT_EQ(agent->speed, 1.5f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.3f);
}

TEST_F(PedestrianBehaviourTest, TouchingANodeHeadsForOneOfItsNeighbours) {
    auto& here = node("here");
    auto& a = node("a");
    auto& b = node("b");
    link(here, {a.game_object(), b.game_object()});

    std::map<GameObject*, int> picks;
    // The pick is random, so it is judged by counts: 200 touches should give about 100 for each
    // neighbour. With a standard deviation of about 7, a fair choice practically never falls to
    // 60, while a strongly lopsided one does.
    for (int i = 0; i < 200; ++i) {
        walker->on_trigger_enter(here);
        ASSERT_TRUE(walker->currentTargetNode);
        EXPECT_EQ(control->target, walker->currentTargetNode);
        ++picks[walker->currentTargetNode.get()];
    }
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_GT(picks[&a.game_object()], 60);
    EXPECT_GT(picks[&b.game_object()], 60);
}

TEST_F(PedestrianBehaviourTest, TouchesThatGiveNoNewTargetKeepThePreviousOne) {
    auto& start = node("start");
    auto& old_target = node("old");
    link(start, {old_target.game_object()});
    walker->on_trigger_enter(start);
    // A known target has to be in place first; otherwise the touches below could not show that it
    // is kept.
    ASSERT_EQ(walker->currentTargetNode.get(), &old_target.game_object());

    auto& dead_end = node("dead end");
    auto& untagged = node("untagged", {}, "Untagged");
    // Gives the untagged node a usable link, so only its tag can be the reason that the touch is
    // ignored.
    link(untagged, {dead_end.game_object()});
    auto& broken = node("broken");
    auto& gone = node("gone");
    link(broken, {gone.game_object()});
    world.destroy(gone.game_object());
    // Runs a frame after destroy() so that the link points to an object that is really gone.
    world.step();
    auto& bare = world.create_object("bare node");  // tagged, but no list of links
    bare.set_tag("PedestrianNode");
    auto& bare_trigger = bare.add_component<platform::BoxCollider>();

    for (platform::BoxCollider* touch : {&dead_end, &untagged, &broken, &bare_trigger}) {
        walker->on_trigger_enter(*touch);
        EXPECT_EQ(walker->currentTargetNode.get(), &old_target.game_object())
            << touch->game_object().name();
        EXPECT_EQ(control->target.get(), &old_target.game_object()) << touch->game_object().name();
    }

    walker->set_enabled(false);
    auto& other = node("other");
    // The dead end now leads somewhere, so an enabled walker would take the new target; only being
    // disabled keeps the old one.
    link(dead_end, {other.game_object()});
    walker->on_trigger_enter(dead_end);
    EXPECT_EQ(walker->currentTargetNode.get(), &old_target.game_object()) << "disabled walker";
}

TEST_F(PedestrianBehaviourTest, LinksToNodesThatAreGoneArePassedOver) {
    auto& here = node("here");
    auto& gone = node("gone");
    auto& live = node("live");
    // One destroyed, one live and one empty link. If the dead entries could be drawn too, twenty
    // touches in a row would hit the live one with a chance of only 1 in 3 to the power of 20.
    link(here, {gone.game_object(), live.game_object(), nullptr});
    world.destroy(gone.game_object());
    world.step();
    for (int i = 0; i < 20; ++i) {
        walker->on_trigger_enter(here);
        EXPECT_EQ(walker->currentTargetNode.get(), &live.game_object());
    }
}

TEST_F(PedestrianBehaviourTest, SelectTargetNodeRecordsANeighbourOfTheSpawnNodeWithoutSteering) {
    auto& spawn = node("spawn");
    auto& a = node("a");
    walker->Select_Target_Node();  // no spawn node yet
    EXPECT_FALSE(walker->currentTargetNode);

    walker->ParentNode = spawn.game_object();
    walker->Select_Target_Node();  // a spawn node that leads nowhere
    EXPECT_FALSE(walker->currentTargetNode);

    link(spawn, {a.game_object()});
    walker->Select_Target_Node();
    EXPECT_EQ(walker->currentTargetNode.get(), &a.game_object());
    // The choice is only recorded: the character control gets no target until a node is touched.
    EXPECT_FALSE(control->target);

    link(spawn, {});
    walker->Select_Target_Node();
    // With no neighbour left to choose, the earlier choice stays and is not cleared.
    EXPECT_EQ(walker->currentTargetNode.get(), &a.game_object());
}

// Three nodes 6 m apart, linked one way round: a walker spawned at the first one walks the loop
// for ever, guided by nothing but the node triggers it touches.
TEST(PedestrianWalkTest, ASpawnedWalkerWandersTheNetworkThroughTheNodeTriggers) {
    testing_support::TestWorld world;
    GameObject& man = world.create_object("man");
    auto& agent = man.add_component<platform::NavigationAgent>();
    auto& control = man.add_component<platform::AiCharacterControl>();
    auto& body = man.add_component<platform::Rigidbody>();
    // Kinematic, so physics forces such as gravity do not move the body; it still has a collider
    // with which to meet the triggers.
    body.isKinematic = true;
    man.add_component<platform::CapsuleCollider>().radius = 0.3f;
    auto& template_walker = man.add_component<game::PedestrianBehaviour>();
    template_walker.speed = 2;
    template_walker.nma = agent;
    template_walker.aicc = control;
    // This object serves as the template for the pool. Being inactive, it does not walk the
    // network next to the pooled walker.
    man.set_active(false);

    std::vector<GameObject*> nodes;
    // The sides measure 6 m, about 5.83 m and about 5.83 m, which makes a lap of roughly 17.7 m.
    const platform::Vec3 at[] = {{0, 0, 0}, {6, 0, 0}, {3, 0, 5}};
    for (int i = 0; i < 3; ++i) {
        GameObject& n = world.create_object("node" + std::to_string(i));
        n.set_tag("PedestrianNode");
        n.transform().set_position(at[i]);
        n.add_component<game::Nodes>();
        auto& trigger = n.add_component<platform::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = platform::Vec3(1, 2, 1);
        nodes.push_back(&n);
    }
    for (int i = 0; i < 3; ++i)
        nodes[i]->get_component<game::Nodes>()->connect_Nodes = {*nodes[(i + 1) % 3]};

    GameObject& m = world.create_object("PedestrianManager");
    auto& pm = m.add_component<game::PedestrianManager>();
    pm.pedsToPool = {man};
    pm.noOfPeds = 1;
    pm.PedsToSpawn = 1;
    // The manager needs this frame to fill pooledObjects before Shoot() places a walker at the
    // first node and the test takes entry 0.
    world.step();
    pm.Shoot(*nodes[0]);
    auto* walker = pm.pooledObjects[0]->get_component<game::PedestrianBehaviour>();

    std::vector<GameObject*> route;
    // 1800 frames, which is 30 seconds at 60 frames a second.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        world.step();
        GameObject* target = walker->currentTargetNode.get();
        // Adds a target only when it changes, so the route lists one entry for each leg and not
        // one for each frame.
        if (route.empty() || route.back() != target) route.push_back(target);
    }
    // 18 m a lap at 2 m/s: about three laps in 30 s.
    ASSERT_GE(route.size(), 8u);
    // Spawned at node 0, the walker heads for node 1 first, then 2, then 0, so entry i must be
    // node (i + 1) % 3. A skipped node, a step back or a missing target breaks the sequence.
    for (std::size_t i = 0; i < route.size(); ++i) EXPECT_EQ(route[i], nodes[(i + 1) % 3]) << i;
}

}  // namespace
