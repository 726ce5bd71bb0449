/*
 * Checks loading scenes, what a load keeps and destroys, and when the new objects wake. Scenes are
 * registered as builder functions under a name; load_scene records a request, and the next step
 * runs the builder, removes the previous objects except those kept alive, and then wakes the new
 * ones. The tests look at the world before and after that step, through lookups by path, tag and
 * type. A failed request leaves the current scene in place and its message in the log and in
 * last_load_error.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace {

using platform::GameObject;
using platform::Ref;
using platform::Routine;
using testing_support::Recorder;
using testing_support::TestWorld;

// Counts the frames its endless routine has been resumed in, so a test can tell a surviving
// routine from one that ended with its owner.
class Ticker : public platform::Component {
    TOLVANEER_COMPONENT(Ticker)
public:
    int ticks = 0;
    Routine Tick() {
        for (;;) {
            co_await platform::next_frame();
            ++ticks;
        }
    }
};
TOLVANEER_DESCRIBE(Ticker, "Ticker") {}

struct SceneTest : ::testing::Test {
    SceneTest() {
        // Position in this list is the build index: Splash is 0 and Menu is 1. Extra is registered
        // below but not listed, so it can be loaded by name and reports index -1.
        world.set_build_list({"Splash", "Menu"});
        // The builders run during later steps, long after this loop, so each captures its name by
        // value.
        for (const char* name : {"Splash", "Menu", "Extra"})
            world.scenes.add(name, [name](platform::Scene& s) {
                GameObject& root = s.create_object(std::string("root-") + name);
                root.set_tag("Respawn");
                s.world().create_object("child", &root.transform()).add_component<Recorder>().label = name;
            });
    }
    TestWorld world;
};

TEST_F(SceneTest, LoadHappensAtTheStartOfTheNextFrameByNameAndByIndex) {
    world.load_scene(0);
    // The request alone builds nothing; the objects appear with the next step.
    EXPECT_EQ(world.find("root-Splash"), nullptr);
    world.step();
    EXPECT_EQ(world.active_scene_name(), "Splash");
    EXPECT_EQ(world.active_scene_index(), 0);
    ASSERT_NE(world.find("root-Splash/child"), nullptr);
    EXPECT_EQ(world.find_with_tag("Respawn"), world.find("root-Splash"));
    std::vector<GameObject*> tagged;
    world.find_all_with_tag("Respawn", tagged);
    EXPECT_EQ(tagged.size(), 1u) << "an object tagged while its scene was built is indexed once";

    world.load_scene("Menu");
    world.step();
    EXPECT_EQ(world.active_scene_index(), 1);
    EXPECT_EQ(world.find("root-Splash"), nullptr);
    EXPECT_NE(world.find("root-Menu"), nullptr);

    world.load_scene("Extra");  // not in the build list
    world.step();
    EXPECT_EQ(world.active_scene_name(), "Extra");
    EXPECT_EQ(world.active_scene_index(), -1);
}

TEST_F(SceneTest, ALoadDestroysAllButKeptObjectsAndEndsTheRoutinesOfTheDestroyed) {
    world.load_scene(0);
    world.step();
    // Created in the world rather than by a scene builder, yet it would go with the next load if
    // it were not marked with keep_alive.
    GameObject& kept = world.create_object("facade");
    auto& kept_ticker = kept.add_component<Ticker>();
    world.keep_alive(kept);
    kept_ticker.start_routine(kept_ticker.Tick());
    auto& doomed = world.create_object("doomed").add_component<Ticker>();
    doomed.start_routine(doomed.Tick());
    // A plain reference to the component would dangle after the load, whereas the Ref can be
    // tested and turns false.
    Ref<Ticker> doomed_ref(&doomed);
    EXPECT_EQ(world.routines().count(), 2u);

    world.load_scene("Menu");
    // The load takes place at the start of the first of these three frames, and the kept routine
    // must still be resumed in all three.
    world.step(3);
    EXPECT_FALSE(doomed_ref);
    EXPECT_EQ(world.find("facade"), &kept);
    EXPECT_TRUE(world.is_kept_alive(kept));
    EXPECT_EQ(world.routines().count(), 1u);
    EXPECT_GE(kept_ticker.ticks, 3);
}

TEST_F(SceneTest, AFailedLoadLeavesTheCurrentSceneAsItWas) {
    world.load_scene(0);
    world.step();
    world.load_scene("Nowhere");
    world.step();
    EXPECT_EQ(world.active_scene_name(), "Splash");
    EXPECT_NE(world.find("root-Splash/child"), nullptr);
    EXPECT_TRUE(world.log().contains("scenes: [Nowhere] not loaded: no such scene"));
    EXPECT_EQ(world.last_load_error(), "scenes: [Nowhere] not loaded: no such scene");
    // An index outside the build list is reported during the call, with no step needed. The
    // unknown name above is checked only after its step.
    world.load_scene(7);
    EXPECT_TRUE(world.log().contains("scenes: [7] no scene at that build index"));
    EXPECT_EQ(world.last_load_error(), "scenes: [7] no scene at that build index");

    world.load_scene("Menu");
    world.step();
    EXPECT_EQ(world.last_load_error(), "") << "a load that succeeds clears the last error";
}

TEST_F(SceneTest, ObjectsOfALoadedSceneWakeOnlyWhenTheSceneIsComplete) {
    // The recorders hold a pointer to this local, which is destroyed before the fixture's world.
    // The shutdown at the end of the test lets them write their last entries while it still
    // exists.
    std::vector<std::string> journal;
    world.scenes.add("Journal", [&](platform::Scene& s) {
        for (const char* n : {"a", "b"}) {
            auto& r = s.create_object(n).add_component<Recorder>();
            r.label = n;
            r.journal = &journal;
        }
        EXPECT_TRUE(journal.empty()) << "nothing wakes while the scene is being built";
    });
    world.load_scene("Journal");
    world.step();
    // Guards the begin() + 6 below. Later hooks add more entries, so only the first six are
    // compared: awake and enable go together object by object, and start waits until both objects
    // have had them.
    ASSERT_GE(journal.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 6),
              (std::vector<std::string>{"awake:a", "enable:a", "awake:b", "enable:b", "start:a", "start:b"}));
    world.shutdown();
}

// Looks for the other objects of its scene as it wakes.
class AwakeFinder : public platform::Component {
    TOLVANEER_COMPONENT(AwakeFinder)
public:
    Recorder* by_type = nullptr;
    GameObject* by_name = nullptr;
    GameObject* by_tag = nullptr;
    GameObject* hidden = nullptr;
    // Everything looked up here is listed after this object in the scene, so each hit shows that
    // the whole scene was registered before the first awake ran.
    void awake() override {
        by_type = world().find_object_of_type<Recorder>();
        by_name = world().find("later/child");
        by_tag = world().find_with_tag("Manager");
        hidden = world().find("hidden");
    }
};

TOLVANEER_DESCRIBE(AwakeFinder, "AwakeFinder") {}

TEST_F(SceneTest, AnAwakeFindsTheActiveObjectsListedAfterItInALoadedScene) {
    world.scenes.add("Order", [](platform::Scene& s) {
        s.create_object("first").add_component<AwakeFinder>();
        GameObject& later = s.create_object("later");
        later.set_tag("Manager");
        later.add_component<Recorder>();
        // Created at the top level and moved afterwards, so the path later/child resolves only if
        // lookup follows the current parent.
        s.create_object("child").transform().set_parent(&later.transform());
        // An inactive object is not returned by find, which is why the finder ends up with null
        // for it.
        s.create_object("hidden").set_active(false);
    });
    world.load_scene("Order");
    world.step();
    const AwakeFinder* finder = world.find("first")->get_component<AwakeFinder>();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->by_type, world.find("later")->get_component<Recorder>());
    EXPECT_EQ(finder->by_name, world.find("later/child"));
    EXPECT_EQ(finder->by_tag, world.find("later"));
    EXPECT_EQ(finder->hidden, nullptr);
}

}  // namespace
