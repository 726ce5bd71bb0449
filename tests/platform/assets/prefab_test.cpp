/*
 * Checks prefabs as they reach a world in three ways: placed in a scene with overrides, fetched as
 * a template by load_prefab, and held in a component's field. A template stays detached, so
 * searches by name or tag miss it until world.instantiate makes a live clone. References inside a
 * prefab have to lead to objects of the same instance or clone, not to those of the template or of
 * another instance. The scene tests load and step the world before they look at its objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/json_scene_source.h"
#include "tests/platform/assets/loader_probe.h"
#include "tests/support/json_scene_world.h"

namespace {

using platform::GameObject;
using testing_support::LoaderProbe;
using testing_support::Recorder;

std::vector<std::string> child_names(const GameObject& o) {
    std::vector<std::string> names;
    for (const platform::Transform* c : o.transform().children()) names.push_back(c->game_object().name());
    return names;
}

GameObject& child(const GameObject& o, std::size_t i) { return o.transform().child(i).game_object(); }

class PrefabTest : public ::testing::Test {
protected:
    testing_support::JsonSceneWorld world{TOLVANEER_TEST_DIR "/assets"};
};

TEST_F(PrefabTest, AnInstanceBringsThePrefabsHierarchyWithItsOverrides) {
    world.load_scene("prefab_instance");
    world.step();
    ASSERT_EQ(world.active_scene_name(), "prefab_instance");

    GameObject* hud = world.find("GameHud");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->transform().local_position(), platform::Vec3(0, 5, 0));  // the instance's
    EXPECT_EQ(hud->layer(), 10);                                            // the prefab's
    // The prefab itself has CoinText and Frame, as the second instance below shows. Here the first
    // is renamed and Extra comes after them, which is why the children are fetched by position.
    EXPECT_EQ(child_names(*hud), (std::vector<std::string>{"Coins", "Frame", "Extra"}));
    GameObject& coins = child(*hud, 0);
    GameObject& frame = child(*hud, 1);
    EXPECT_EQ(hud->get_component<Recorder>()->other.get(), &coins);  // the prefab's own reference
    EXPECT_EQ(coins.get_component<Recorder>()->label, "gold");
    EXPECT_EQ(coins.get_component<Recorder>()->other.get(), world.find("Player"));  // written in the scene
    EXPECT_FALSE(frame.active_self());
    EXPECT_EQ(frame.tag(), "Closed");
    EXPECT_EQ(frame.transform().local_position(), platform::Vec3(0, 1, 0));
    // A reference of an object to itself also has to land on this instance's object.
    EXPECT_EQ(frame.get_component<Recorder>()->other.get(), &frame);
    EXPECT_EQ(world.find("Player")->get_component<Recorder>()->other.get(), &coins);  // "#hud/coins"

    // A second instance has objects of its own and none of the first one's overrides.
    GameObject* hud2 = world.find("Hud");
    ASSERT_NE(hud2, nullptr);
    EXPECT_EQ(child_names(*hud2), (std::vector<std::string>{"CoinText", "Frame"}));
    EXPECT_EQ(hud2->get_component<Recorder>()->other.get(), &child(*hud2, 0));
    EXPECT_EQ(child(*hud2, 0).get_component<Recorder>()->label, "coins");
    std::vector<GameObject*> panels;
    world.find_all_with_tag("Panel", panels);
    // The first instance's frame was retagged \"Closed\", so the tag index must list only the
    // frame of the second.
    EXPECT_EQ(panels, (std::vector<GameObject*>{&child(*hud2, 1)}));
}

TEST_F(PrefabTest, ATemplateIsDetachedCachedAndClonesWithItsReferences) {
    GameObject* hud = platform::load_prefab(world, "hud");
    ASSERT_NE(hud, nullptr);
    // The same pointer comes back, so a repeated request does not build a second template.
    EXPECT_EQ(platform::load_prefab(world, "hud"), hud);
    EXPECT_FALSE(hud->scene()->live());
    EXPECT_FALSE(hud->active_in_hierarchy());
    EXPECT_EQ(world.find("Hud"), nullptr);
    EXPECT_EQ(world.find_with_tag("Panel"), nullptr);

    GameObject& clone = world.instantiate(*hud);
    world.step();
    EXPECT_TRUE(clone.active_in_hierarchy());
    // If the reference were copied as it is, it would still lead to the template's child.
    EXPECT_EQ(clone.get_component<Recorder>()->other.get(), &child(clone, 0));
    // This search found nothing before the clone was made, so the match comes from the clone
    // alone.
    EXPECT_EQ(world.find_with_tag("Panel"), &child(clone, 1));

    // A failed request returns null and logs one error, in the order of the calls. The cycle is
    // reported for cycle_b.json, since that file holds the object that leads back to cycle_a.
    EXPECT_EQ(platform::load_prefab(world, "cycle_a"), nullptr);
    EXPECT_EQ(platform::load_prefab(world, "nowhere"), nullptr);
    // The path is refused for its form, with another message than that of a missing file.
    EXPECT_EQ(platform::load_prefab(world, "../scenes/loader_basic"), nullptr);
    EXPECT_EQ(world.log().lines(platform::LogLevel::Error),
              (std::vector<std::string>{"assets: [prefabs/cycle_b.json] object \"back\": prefab \"cycle_a\" includes "
                                        "itself (cycle_a -> cycle_b -> cycle_a)",
                                        "assets: [prefabs/nowhere.json] no such file",
                                        "assets: [prefabs] \"../scenes/loader_basic\" is not a prefab path"}));
}

TEST_F(PrefabTest, AFieldCanHoldATemplateToInstantiate) {
    world.load_scene("spawner");
    world.step();
    auto* probe = world.find("spawner")->get_component<LoaderProbe>();
    ASSERT_TRUE(probe->spawn);
    // The field holds the cached template itself and not a copy, so it can be passed to
    // world.instantiate like the result of load_prefab.
    EXPECT_EQ(probe->spawn.get(), platform::load_prefab(world, "ui/panel"));
    EXPECT_FALSE(probe->spawn->active_in_hierarchy());
}

}  // namespace
