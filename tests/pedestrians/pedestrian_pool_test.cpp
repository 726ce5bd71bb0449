// The pedestrian pool: copies made on the first frame, spawns at nodes, the cap, and the reuse of
// pedestrians drawn while they are walking.
#include <gtest/gtest.h>

#include <set>

#include "pedestrians/nodes.h"
#include "pedestrians/pedestrian_behaviour.h"
#include "pedestrians/pedestrian_manager.h"
#include "platform/vehicles/ai_character_control.h"
#include "platform/vehicles/navigation_agent.h"
#include "tests/support/named_case.h"
#include "tests/support/test_world.h"

namespace {

using platform::GameObject;
using platform::Ref;

// Templates have to exist before manager() is called, because that helper steps the world and the
// step fills the pool from them. Nodes can be added later, since Shoot is handed its node
// directly.
class PedestrianPoolTest : public ::testing::Test {
protected:
    GameObject& walker_template(const char* name, float speed) {
        GameObject& t = world.create_object(name);
        auto& agent = t.add_component<platform::NavigationAgent>();
        auto& control = t.add_component<platform::AiCharacterControl>();
        auto& walker = t.add_component<game::PedestrianBehaviour>();
        // The pace is set on the behaviour and not on the agent. A copy's agent shows it only
        // after the world has stepped following its spawn.
        walker.speed = speed;
        // Both references point at the template's own components. In a copy they have to lead to
        // the copy's components, or the pace would end up on the wrong agent.
        walker.nma = agent;
        walker.aicc = control;
        t.set_active(false);  // a template never walks itself
        return t;
    }
    GameObject& node(const char* name, platform::Vec3 at) {
        GameObject& n = world.create_object(name);
        n.set_tag("PedestrianNode");
        n.transform().set_position(at);
        n.add_component<game::Nodes>();
        return n;
    }
    // peds sets the size of the pool and cap limits how many of its pedestrians may be counted as
    // spawned. The fields are filled in before the step because the first frame reads them; values
    // set after it would come too late to size the pool.
    game::PedestrianManager& manager(int peds, int cap, std::vector<Ref<GameObject>> templates) {
        GameObject& m = world.create_object("PedestrianManager");
        auto& pm = m.add_component<game::PedestrianManager>();
        pm.noOfPeds = peds;
        pm.PedsToSpawn = cap;
        pm.pedsToPool = std::move(templates);
        world.step();
        return pm;
    }
    // Counts the walking children of the manager, not the entries of the pool. A walker that was
    // replaced in the pool is still a child, so this number can exceed the pool size: one test
    // below has two walkers and a pool of one.
    static int active_count(const game::PedestrianManager& pm) {
        int n = 0;
        for (platform::Transform* c : pm.transform().children())
            if (c->game_object().active_in_hierarchy()) ++n;
        return n;
    }

    testing_support::TestWorld world;
};

TEST_F(PedestrianPoolTest, FirstFrameFillsThePoolWithInactiveCopiesOfTheTemplates) {
    GameObject& a = walker_template("man", 1);
    GameObject& b = walker_template("woman", 1);
    // The pool gets 12 copies although the cap is 3: the cap plays no part in filling it.
    auto& pm = manager(12, 3, {a, b});

    ASSERT_EQ(pm.pooledObjects.size(), 12u);
    std::set<std::string> names;
    for (const auto& p : pm.pooledObjects) {
        ASSERT_TRUE(p);
        EXPECT_NE(p.get(), &a);
        EXPECT_NE(p.get(), &b);
        EXPECT_FALSE(p->active_self());
        EXPECT_EQ(p->transform().parent(), &pm.transform());
        // Copies keep the plain name of their template, so the set of names tells which templates
        // were drawn.
        names.insert(p->name());
    }
    EXPECT_EQ(names, (std::set<std::string>{"man", "woman"}));  // with this seed both are drawn
    EXPECT_EQ(pm.CurrentSpawnPeds, 0);
}

TEST_F(PedestrianPoolTest, ShootPlacesAPooledPedestrianAtTheNodeAndItTakesItsOwnPace) {
    auto& pm = manager(3, 3, {walker_template("man", 1.2f)});
    GameObject& spawn = node("spawn", {5, 0, 3});
    GameObject& next = node("next", {9, 0, 3});
    // With a single link the choice of the next node can only fall on this one, whatever the
    // random draw gives.
    spawn.get_component<game::Nodes>()->connect_Nodes = {next};

    pm.Shoot(spawn);

    ASSERT_EQ(active_count(pm), 1);
    GameObject* walker = nullptr;
    for (const auto& p : pm.pooledObjects)
        if (p->active_self()) walker = p.get();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->transform().position(), platform::Vec3(5, 0, 3));
    auto* behaviour = walker->get_component<game::PedestrianBehaviour>();
    EXPECT_EQ(behaviour->ParentNode.get(), &spawn);
    EXPECT_EQ(behaviour->currentTargetNode.get(), &next);
    // The spawn does not steer it: the node's trigger will.
    EXPECT_FALSE(walker->get_component<platform::AiCharacterControl>()->target);
    auto* agent = walker->get_component<platform::NavigationAgent>();
    // Shoot leaves the agent at 0.5. The step below changes that to the template's 1.2, while the
    // stopping distance stays at 0.3.
    EXPECT_FLOAT_EQ(agent->speed, 0.5f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.3f);
    EXPECT_EQ(pm.CurrentSpawnPeds, 1);

    world.step();
    EXPECT_FLOAT_EQ(agent->speed, 1.2f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.3f);
}

struct RefusedSpawn : testing_support::NamedCase {
    int peds;
    int cap;
    int already_spawned;
    int templates;  // -1: one template that is gone
};

class PedestrianRefusedSpawnTest : public PedestrianPoolTest,
                                   public ::testing::WithParamInterface<RefusedSpawn> {};

TEST_P(PedestrianRefusedSpawnTest, ShootChangesNothing) {
    const RefusedSpawn c = GetParam();
    std::vector<Ref<GameObject>> templates;
    for (int i = 0; i < c.templates; ++i) templates.emplace_back(walker_template("man", 1));
    if (c.templates < 0) {
        GameObject& gone = walker_template("gone", 1);
        templates.emplace_back(gone);
        world.destroy(gone);
        world.step();
    }
    auto& pm = manager(c.peds, c.cap, templates);
    pm.CurrentSpawnPeds = c.already_spawned;
    const std::vector<Ref<GameObject>> pool = pm.pooledObjects;

    pm.Shoot(node("spawn", {1, 0, 1}));

    EXPECT_EQ(active_count(pm), 0) << c.name;
    EXPECT_EQ(pm.CurrentSpawnPeds, c.already_spawned) << c.name;
    EXPECT_EQ(pm.pooledObjects, pool) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PedestrianRefusedSpawnTest,
                         ::testing::Values(RefusedSpawn{"cap reached", 4, 2, 2, 1},
                                           RefusedSpawn{"cap of zero", 4, 0, 0, 1},
                                           RefusedSpawn{"empty pool", 0, 3, 0, 1},
                                           RefusedSpawn{"no templates", 4, 3, 0, 0},
                                           RefusedSpawn{"template gone", 4, 3, 0, -1}));

TEST_F(PedestrianPoolTest, ShootWithoutANodeSpawnsNothing) {
    // Two idle copies and a free cap leave the null node as the only reason to refuse.
    auto& pm = manager(2, 2, {walker_template("man", 1)});
    pm.Shoot(nullptr);
    EXPECT_EQ(active_count(pm), 0);
    EXPECT_EQ(pm.CurrentSpawnPeds, 0);
}

TEST_F(PedestrianPoolTest, AWalkerDrawnAgainLeavesThePoolAndIsReplaced) {
    // A pool of one forces the second Shoot to draw the pedestrian that is already walking, and a
    // cap of 5 keeps the limit out of the way.
    auto& pm = manager(1, 5, {walker_template("man", 1)});
    GameObject& spawn = node("spawn", {0, 0, 0});
    pm.Shoot(spawn);
    // Held by value: a C++ reference to the entry would show the replacement after the second
    // Shoot.
    const Ref<GameObject> first = pm.pooledObjects[0];
    ASSERT_TRUE(first->active_self());
    ASSERT_EQ(pm.CurrentSpawnPeds, 1);

    pm.Shoot(spawn);

    // The first walker keeps walking outside the pool; a fresh copy took its place and walks too.
    ASSERT_EQ(pm.pooledObjects.size(), 1u);
    EXPECT_NE(pm.pooledObjects[0], first);
    EXPECT_TRUE(first);
    EXPECT_TRUE(first->active_self());
    EXPECT_TRUE(pm.pooledObjects[0]->active_self());
    EXPECT_EQ(active_count(pm), 2);
    // The walker that left is counted off and the fresh one counted on: 1 - 1 + 1 = 1.
    EXPECT_EQ(pm.CurrentSpawnPeds, 1);
}

TEST_F(PedestrianPoolTest, GetPooledObjectOnlyEverReturnsAnInactivePedestrian) {
    auto& pm = manager(4, 100, {walker_template("man", 1)});
    GameObject& spawn = node("spawn", {0, 0, 0});
    // Far more spawns than copies: walkers get drawn, counted off and replaced again and again.
    for (int i = 0; i < 40; ++i) {
        // Only the state of the returned pedestrian is checked. Shoot makes a draw of its own, so
        // it need not spawn this one.
        GameObject* p = pm.GetPooledObject();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->active_in_hierarchy());
        pm.Shoot(spawn);
    }
    EXPECT_EQ(pm.pooledObjects.size(), 4u);
    // Each of the 40 calls to Shoot set one pedestrian walking and nothing stops them, so 40 walk
    // although the pool holds 4.
    EXPECT_EQ(active_count(pm), 40);
    int in_pool = 0;
    for (const auto& p : pm.pooledObjects) in_pool += p->active_self() ? 1 : 0;
    // Which entries are walking at the end depends on the random draws, so the expected count is
    // taken from the pool and not written as a number.
    EXPECT_EQ(pm.CurrentSpawnPeds, in_pool);
}

TEST_F(PedestrianPoolTest, AHandedOutPedestrianThatIsGoneIsCountedOffAndReplaced) {
    auto& pm = manager(1, 1, {walker_template("man", 1)});
    GameObject& spawn = node("spawn", {0, 0, 0});
    pm.Shoot(spawn);
    world.destroy(*pm.pooledObjects[0]);
    world.step();
    ASSERT_FALSE(pm.pooledObjects[0]);
    // Losing the object does not lower the count by itself; the entry is settled only when it is
    // drawn.
    ASSERT_EQ(pm.CurrentSpawnPeds, 1);
    // The cap is full, so nothing is drawn yet; lift it and the dead entry is swapped out.
    pm.PedsToSpawn = 2;
    pm.Shoot(spawn);
    ASSERT_EQ(pm.pooledObjects.size(), 1u);
    ASSERT_TRUE(pm.pooledObjects[0]);
    EXPECT_TRUE(pm.pooledObjects[0]->active_self());
    // The lost pedestrian is counted off before its replacement is counted on, so the result is 1
    // and not 2.
    EXPECT_EQ(pm.CurrentSpawnPeds, 1);
}

}  // namespace
