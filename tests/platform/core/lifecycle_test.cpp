/*
 * Checks the order of component callbacks by having recorders write each one into a journal. Awake
 * and enable come as soon as a component is added to an active object, start waits for the first
 * frame, and destruction waits for the end of a frame. Tests clear the journal after setup when
 * only later callbacks matter.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace {

using platform::GameObject;
using testing_support::add_recorder;
using testing_support::Recorder;
using testing_support::TestWorld;

// Copies the journal without the entries that begin with the prefix; a search limited to position
// 0 is a starts-with test. Dropping "fixed" keeps the expected lists independent of how many fixed
// steps a frame runs.
std::vector<std::string> without(const std::vector<std::string>& j, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : j)
        if (e.rfind(prefix, 0) != 0) out.push_back(e);
    return out;
}

TEST(Lifecycle, AwakeAndEnableAtOnceThenStartBeforeTheFirstUpdate) {
    std::vector<std::string> journal;  // outlives the world, which records into it as it shuts down
    TestWorld world;
    GameObject& a = world.create_object("a");
    add_recorder(a, "A", journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"awake:A", "enable:A"}));
    world.step();
    EXPECT_EQ(without(journal, "fixed"),
              (std::vector<std::string>{"awake:A", "enable:A", "start:A", "update:A", "late:A"}));
}

TEST(Lifecycle, AnObjectDestroyedBeforeItsFirstFrameNeverStartsOrRunsNorDoItsChildren) {
    std::vector<std::string> journal;
    TestWorld world;
    GameObject& spare = world.create_object("spare");
    GameObject& child = world.create_object("child", &spare.transform());
    add_recorder(spare, "S", journal);
    add_recorder(child, "C", journal);
    spare.destroy();  // as a second copy of a one-per-game object does in its awake
    world.step();
    // Compared unfiltered, so a stray fixed step would fail too. The child is disabled and
    // destroyed completely before its parent.
    EXPECT_EQ(journal, (std::vector<std::string>{"awake:S", "enable:S", "awake:C", "enable:C", "disable:C",
                                                 "destroy:C", "disable:S", "destroy:S"}));
}

TEST(Lifecycle, DeactivationDisablesChildrenAndReactivationDoesNotAwakeAgain) {
    std::vector<std::string> journal;  // outlives the world, which records into it as it shuts down
    TestWorld world;
    GameObject& parent = world.create_object("parent");
    GameObject& child = world.create_object("child", &parent.transform());
    add_recorder(child, "C", journal);
    // Removes the first awake and enable, so a second awake would stand out in the comparison.
    journal.clear();
    parent.set_active(false);
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_TRUE(child.active_self());
    parent.set_active(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"disable:C", "enable:C"}));
}

TEST(Lifecycle, DisabledComponentGetsAwakeButNoStartOrUpdateUntilEnabled) {
    std::vector<std::string> journal;  // outlives the world, which records into it as it shuts down
    TestWorld world;
    GameObject& o = world.create_object("o");
    // Deactivated before the component is added, which holds back its awake until the label and
    // journal are set; an earlier awake would have no journal to write to.
    o.set_active(false);
    auto& r = o.add_component<Recorder>();
    r.label = "R";
    r.journal = &journal;
    r.set_enabled(false);
    o.set_active(true);
    world.step(2);
    // Two frames ran, yet only awake is recorded: activating the object wakes a disabled component
    // but neither enables nor starts it.
    EXPECT_EQ(journal, (std::vector<std::string>{"awake:R"}));
    r.set_enabled(true);
    world.step();
    EXPECT_EQ(without(journal, "fixed"),
              (std::vector<std::string>{"awake:R", "enable:R", "start:R", "update:R", "late:R"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    std::vector<std::string> journal;  // outlives the world, which records into it as it shuts down
    TestWorld world;
    GameObject& o = world.create_object("o");
    auto& r = add_recorder(o, "R", journal);
    world.step();
    journal.clear();
    platform::Ref<Recorder> ref(&r);
    o.destroy();
    EXPECT_TRUE(ref);
    world.step();
    EXPECT_FALSE(ref);
    // The object still gets its update and late update in the frame after the destroy call;
    // disable and destroy follow at that frame's end.
    EXPECT_EQ(without(journal, "fixed"),
              (std::vector<std::string>{"update:R", "late:R", "disable:R", "destroy:R"}));
    EXPECT_EQ(world.find("o"), nullptr);
}

TEST(Lifecycle, DestroyingAParentDestroysItsChildren) {
    TestWorld world;
    GameObject& parent = world.create_object("parent");
    GameObject& child = world.create_object("child", &parent.transform());
    platform::Ref<GameObject> child_ref(&child);
    parent.destroy();
    world.step();
    EXPECT_FALSE(child_ref);
}

TEST(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    std::vector<std::string> journal;  // outlives the world, which records into it as it shuts down
    TestWorld world;
    GameObject& o = world.create_object("o");
    auto& r = add_recorder(o, "R", journal);
    // Passing the component rather than its object removes just that component.
    world.destroy(r);
    world.step();
    EXPECT_EQ(o.get_component<Recorder>(), nullptr);
    EXPECT_EQ(world.find("o"), &o);
}

TEST(Lifecycle, QuitReachesEveryComponentThenEverythingIsDestroyed) {
    std::vector<std::string> journal;  // outlives the world, which records into it as it shuts down
    TestWorld world;
    add_recorder(world.create_object("o"), "R", journal);
    journal.clear();
    world.shutdown();
    // No frame was stepped, so start never ran, yet quit still arrives, ahead of disable and
    // destroy.
    EXPECT_EQ(journal, (std::vector<std::string>{"quit:R", "disable:R", "destroy:R"}));
}

}  // namespace
