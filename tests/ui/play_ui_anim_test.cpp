// Menu items animate through their open/close tween when PlayAnim runs: called directly, bound to a
// button in a scene, or scheduled by name after the item's delay.
#include "ui/play_ui_anim.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/tween_toggle.h"
#include "tests/support/json_scene_world.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using platform::GameObject;
using platform::TweenToggle;
using testing_support::TestWorld;

struct PlayUIAnimTest : ::testing::Test {
    // A hidden menu item with its tween, as menus author them.
    GameObject& make_item(float delay) {
        GameObject& item = world.create_object("Item");
        item.add_component<TweenToggle>();
        item.add_component<PlayUIAnim>().delay = delay;
        item.set_active(false);
        return item;
    }

    TestWorld world;
};

TEST_F(PlayUIAnimTest, EachCallOpensThenClosesTheItem) {
    GameObject& item = make_item(0);
    auto& anim = *item.get_component<PlayUIAnim>();
    auto& tween = *item.get_component<TweenToggle>();

    anim.PlayAnim();
    EXPECT_TRUE(item.active_self());
    EXPECT_TRUE(tween.opening());
    world.step_seconds(tween.duration + 0.1);
    EXPECT_FLOAT_EQ(tween.factor(), 1);

    anim.PlayAnim();
    EXPECT_FALSE(tween.opening());
    world.step_seconds(tween.duration + 0.1);
    EXPECT_FALSE(item.active_self());
}

TEST_F(PlayUIAnimTest, ScheduledByNameItPlaysOnlyOnceItsDelayHasPassed) {
    GameObject& item = make_item(0.5f);
    auto& anim = *item.get_component<PlayUIAnim>();
    // The scheduler lives elsewhere in the menu; it may invoke on an inactive item.
    anim.invoke("PlayAnim", anim.delay);

    world.step_seconds(0.4);
    EXPECT_FALSE(item.active_self());
    world.step_seconds(0.2);
    EXPECT_TRUE(item.active_self());
    EXPECT_TRUE(item.get_component<TweenToggle>()->opening());
    EXPECT_TRUE(world.log().lines().empty()) << testing::PrintToString(world.log().lines());
}

TEST_F(PlayUIAnimTest, AnItemWithoutATweenIsLeftAlone) {
    GameObject& item = world.create_object("Bare");
    item.set_active(false);
    item.add_component<PlayUIAnim>().PlayAnim();
    world.step();
    EXPECT_FALSE(item.active_self());
}

TEST(PlayUIAnimScene, TheDelayIsAuthoredAndPlayAnimCanBeBoundToAButton) {
    testing_support::JsonSceneWorld world(TOLVANEER_TEST_DIR "/ui/assets");
    world.load_scene("ui_anims");
    world.step();
    ASSERT_EQ(world.active_scene_name(), "ui_anims") << testing::PrintToString(world.log().lines());

    GameObject* found = nullptr;  // inactive, so not found by name
    for (GameObject* root : world.active_scene().roots())
        if (root->name() == "Item") found = root;
    ASSERT_NE(found, nullptr);
    GameObject& item = *found;
    EXPECT_FLOAT_EQ(item.get_component<PlayUIAnim>()->delay, 0.75f);
    world.find("PlayButton")->get_component<platform::Button>()->onClick.invoke();
    EXPECT_TRUE(item.active_self());
}

}  // namespace
}  // namespace game
