// The first Env of the process survives scene loads with everything under it; later ones go.
#include "ui/env.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using platform::GameObject;
using testing_support::TestWorld;

// Follows the one shared Env::instance through scene loads and through the end of a whole world.
// Two scenes each bring an Env with a child, and after each load the first must be the only one
// left. The instance outlives any single world, so a second test checks that it is cleared in time
// for the next.
TEST(Env, TheFirstInstanceSurvivesWithItsChildrenAndLaterCopiesRemoveThemselves) {
    TestWorld world;
    for (const char* scene : {"A", "B"})
        world.scenes.add(scene, [scene](platform::Scene& s) {
            // The scene's letter in the name tells the survivor from a later copy.
            GameObject& env = s.create_object(std::string("Env-") + scene);
            env.add_component<Env>();
            s.create_object(std::string("Music-") + scene).transform().set_parent(&env.transform());
        });
    world.load_scene("A");
    world.step();
    Env* first = Env::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->game_object().name(), "Env-A");

    for (const char* next : {"B", "A"}) {
        world.load_scene(next);
        // Two frames give the newly loaded copy time to start and to be removed.
        world.step(2);
        EXPECT_EQ(Env::instance.get(), first) << "after loading " << next;
        std::vector<Env*> all;
        world.find_objects_of_type(all);
        // Reloading "A" brings a second "Env-A", which a search by name could not tell apart, so
        // the pointers are compared.
        EXPECT_EQ(all, std::vector<Env*>{first});
        EXPECT_NE(world.find("Env-A/Music-A"), nullptr);
        EXPECT_EQ(world.find("Env-B"), nullptr);
    }
}

TEST(Env, AnInstanceGoneWithItsWorldLeavesTheNextOneFree) {
    {
        TestWorld earlier;
        earlier.create_object("Env").add_component<Env>();
        earlier.step();
        ASSERT_TRUE(Env::instance);
    }
    // The world ended with the block above, and a stale instance here would make the next Env take
    // itself for a copy.
    EXPECT_FALSE(Env::instance);
    TestWorld world;
    auto& env = world.create_object("Env").add_component<Env>();
    world.step(2);
    EXPECT_EQ(Env::instance.get(), &env);
    EXPECT_TRUE(world.is_kept_alive(env.game_object()));
}

}  // namespace
}  // namespace game
