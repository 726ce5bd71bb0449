/*
 * Loads a menu scene from the test's asset folder and checks that the widgets read from it carry
 * their authored values and answer input. One world runs through the whole test, so the recorder's
 * call count and the strip's position carry over from check to check and the order matters.
 */
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/tween_toggle.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "tests/support/json_scene_world.h"

namespace {

using platform::GameObject;
using testing_support::Recorder;

// The widgets read from a scene file behave as the ones built in code.
TEST(UiScene, AuthoredWidgetsLoadAndAnswerTaps) {
    testing_support::JsonSceneWorld world(TOLVANEER_TEST_DIR "/platform/ui/assets");
    world.load_scene("ui_menu");
    world.step();
    ASSERT_EQ(world.active_scene_name(), "ui_menu") << testing::PrintToString(world.log().lines());
    auto* controller = world.find("Controller")->get_component<Recorder>();

    auto* play = world.find("Canvas/Play")->get_component<platform::Image>();
    EXPECT_EQ(play->sprite, "menu/play");
    EXPECT_EQ(play->fillMethod, platform::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(play->fill_amount(), 0.25f);
    EXPECT_EQ(world.system<platform::UiSystem>().tap_object("Canvas/Play"), "");
    world.system<platform::UiSystem>().tap({100, 60});  // on the label inside the button
    world.step();
    // The tap by path and the tap by point were both queued before the one step, and each adds a
    // call.
    EXPECT_EQ(controller->calls, 2);

    // Four 300-wide tiles 20 apart make a 1260-wide strip in a 960-wide view.
    auto* strip = world.find("Canvas/Strip")->get_component<platform::ScrollRect>();
    EXPECT_FLOAT_EQ(strip->range(), 300);
    strip->set_horizontal_normalized_position(0.5f);
    // The third call comes from the setter itself, with no step in between.
    EXPECT_EQ(controller->calls, 3);
    // Half of the 300 range moves the tiles 150 to the left.
    EXPECT_FLOAT_EQ(
        world.find("Canvas/Strip/Tiles/Day1")->get_component<platform::UiRect>()->rect().x, -150);

    platform::Transform* hidden = world.find("Canvas")->transform().find("Settings");
    ASSERT_NE(hidden, nullptr);
    GameObject* settings = &hidden->game_object();
    auto* toggle = settings->get_component<platform::TweenToggle>();
    EXPECT_EQ(toggle->style, platform::TweenToggleStyle::Scale);
    toggle->toggle();
    // No step runs after toggle(), so the object must be active as soon as the call returns.
    EXPECT_TRUE(settings->active_self());
}

}  // namespace
