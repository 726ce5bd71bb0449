/*
 * Checks object and component lookup on a small tree: an active parent with one inactive and one
 * active child. World searches pass over the inactive child, while a transform search, or a
 * component search told to include inactive objects, reaches it. The last tests cover layer limits
 * and sibling order on the same tree.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace {

using platform::GameObject;
using testing_support::Recorder;
using testing_support::TestWorld;

struct FindTest : ::testing::Test {
    // Although written above the members, this body runs after they are all initialized, so the
    // three objects already exist.
    FindTest() {
        hud.set_tag("HUD");
        hidden.set_active(false);
        hidden.set_tag("HUD");
        hidden.add_component<Recorder>().label = "hidden";
        label.add_component<Recorder>().label = "label";
    }
    TestWorld world;
    GameObject& hud = world.create_object("Hud");
    GameObject& hidden = world.create_object("Hidden", &hud.transform());
    GameObject& label = world.create_object("Label", &hud.transform());
};

TEST_F(FindTest, ByNameAndPathFindsActiveObjectsOnly) {
    EXPECT_EQ(world.find("Label"), &label);
    EXPECT_EQ(world.find("Hud/Label"), &label);
    EXPECT_EQ(world.find("Hidden"), nullptr);
    EXPECT_EQ(world.find("Hud/Hidden"), nullptr);
    EXPECT_EQ(hud.transform().find("Hidden"), &hidden.transform()) << "a transform search sees inactive children";
}

TEST_F(FindTest, ByTagUsesTheIndexAndSkipsInactiveObjects) {
    std::vector<GameObject*> found;
    world.find_all_with_tag("HUD", found);
    EXPECT_EQ(found, std::vector<GameObject*>{&hud});
    hidden.set_active(true);
    // The vector still holds the earlier result. Getting exactly two entries shows that the search
    // replaces the contents; appending would list the parent twice.
    world.find_all_with_tag("HUD", found);
    EXPECT_EQ(found, (std::vector<GameObject*>{&hud, &hidden}));
    label.set_tag("HUD");
    world.find_all_with_tag("HUD", found);
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(world.find_with_tag("Nothing"), nullptr);
}

TEST_F(FindTest, ByTypeAndInChildrenWithTheIncludeInactiveFlag) {
    EXPECT_EQ(world.find_object_of_type<Recorder>()->label, "label");
    std::vector<Recorder*> all;
    hud.get_components_in_children(all, false);
    ASSERT_EQ(all.size(), 1u);
    all.clear();
    hud.get_components_in_children(all, true);
    EXPECT_EQ(all.size(), 2u);
    // The inactive child was created first, so it wins when inactive objects count; otherwise the
    // search moves on to its sibling.
    EXPECT_EQ(hud.get_component_in_children<Recorder>(true)->label, "hidden");
    EXPECT_EQ(hud.get_component_in_children<Recorder>(false)->label, "label");
}

TEST_F(FindTest, ALayerOutsideTheTableIsRefused) {
    label.set_layer(8);
    label.set_layer(32);
    label.set_layer(-1);
    // Layer 8 was accepted, then 32 and -1 were both refused without changing it.
    EXPECT_EQ(label.layer(), 8);
    EXPECT_TRUE(world.log().contains("objects: [Label] no layer 32; it stays on layer 8"));
}

TEST_F(FindTest, SiblingOrderCanBeChanged) {
    EXPECT_EQ(label.transform().sibling_index(), 1);
    label.transform().set_sibling_index(0);
    EXPECT_EQ(&hud.transform().child(0), &label.transform());
}

}  // namespace
