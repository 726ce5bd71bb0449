// The menu's entry overlay and the loading hints: the three ways into the menu (first entry of
// the run, direct return from a level, any other entry), and one hint per run, in order or at
// random, shown also while the game is paused.
#include "shell/loading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/tween_toggle.h"
#include "shell/hint_loading.h"
#include "tests/core/level_fixture.h"
#include "tests/menu/menu_fixture.h"

namespace {

using game::MMController;
using menu_testing::covering;
using menu_testing::interactable;
using menu_testing::MenuTest;

constexpr const char* kAdHook = "Main MEnu";

class MenuEntry : public MenuTest {
protected:
    void enter() { load({.with_entry_overlay = true}); }
    int logged(std::string_view text) const {
        int n = 0;
        for (const std::string& line : world->log().lines()) n += line == text;
        return n;
    }
    int ad_hook_calls() const { return logged(kAdHook); }
    bool item_open(std::size_t i) const { return covering(menu.mm_items[i]); }
};

TEST_F(MenuEntry, FirstEntryShowsTheMenuAtOnceAndCallsTheAdHookOnce) {
    world->set_time_scale(0);
    enter();
    EXPECT_EQ(world->time().scale, 1);
    EXPECT_EQ(logged("ads"), 1);
    EXPECT_TRUE(active(menu.mm_panel));
    EXPECT_TRUE(MMController::isSecondLoad);
    EXPECT_EQ(ad_hook_calls(), 1);
    EXPECT_TRUE(interactable(menu.level_buttons[0]));  // the menu was refreshed
    EXPECT_FALSE(interactable(menu.level_buttons[1]));
    // The disclaimer and the backdrop stay as the scene has them; the fade panel opens the view.
    EXPECT_TRUE(active(menu.disclaimer_text));
    EXPECT_TRUE(menu.backdrop->enabled());
    EXPECT_FALSE(covering(menu.entry_fade));

    world->step_seconds(0.3);
    EXPECT_TRUE(item_open(0));
    EXPECT_TRUE(item_open(1));
    EXPECT_FALSE(active(menu.mm_items[2]));  // its delay is 0.4 s
    world->step_seconds(2);
    EXPECT_EQ(ad_hook_calls(), 1);
    EXPECT_TRUE(item_open(2));
}

TEST_F(MenuEntry, DirectReturnFromALevelShowsTheMenuWithoutTheAdHook) {
    MMController::DirectLS = true;
    MMController::isSecondLoad = true;
    prefs().set_int(game::keys::kLevelsUnlocked, 3);
    enter();
    EXPECT_EQ(logged("notads"), 1);
    EXPECT_EQ(logged("ads"), 0);
    EXPECT_FALSE(MMController::DirectLS);
    EXPECT_TRUE(active(menu.mm_panel));
    EXPECT_FALSE(active(menu.disclaimer));
    EXPECT_FALSE(menu.backdrop->enabled());
    EXPECT_TRUE(interactable(menu.level_buttons[2]));
    EXPECT_FALSE(covering(menu.entry_fade));
    world->step_seconds(2);
    EXPECT_EQ(ad_hook_calls(), 0);
    for (std::size_t i = 0; i < menu.mm_items.size(); ++i) EXPECT_TRUE(item_open(i)) << i;
}

TEST_F(MenuEntry, DirectReturnOnAFreshRunLeavesTheFirstEntryToCome) {
    MMController::DirectLS = true;
    enter();
    EXPECT_TRUE(active(menu.mm_panel));
    EXPECT_FALSE(MMController::isSecondLoad);
    EXPECT_EQ(ad_hook_calls(), 0);
}

TEST_F(MenuEntry, LaterEntryFadesPastTheDisclaimerThenShowsTheMenu) {
    MMController::isSecondLoad = true;
    enter();
    const double entered = world->time().time;
    EXPECT_EQ(logged("ads"), 1);
    EXPECT_FALSE(active(menu.mm_panel));
    EXPECT_TRUE(active(menu.disclaimer_text));
    EXPECT_FALSE(covering(menu.entry_fade));  // first toggle, on the first frame

    world->step();
    EXPECT_FALSE(active(menu.disclaimer_text));
    EXPECT_TRUE(active(menu.disclaimer));
    EXPECT_TRUE(covering(menu.entry_fade));  // second toggle, one frame later
    EXPECT_EQ(ad_hook_calls(), 0);

    while (world->time().time < entered + 1 - 1e-9) world->step();
    EXPECT_FALSE(active(menu.mm_panel));
    world->step();
    EXPECT_FALSE(active(menu.disclaimer));
    EXPECT_FALSE(menu.backdrop->enabled());
    EXPECT_FALSE(covering(menu.entry_fade));  // third toggle, a second later
    EXPECT_TRUE(active(menu.mm_panel));
    EXPECT_EQ(ad_hook_calls(), 1);
    EXPECT_TRUE(interactable(menu.level_buttons[0]));
    world->step_seconds(1);
    EXPECT_TRUE(item_open(0));
}

TEST_F(MenuEntry, ARunGoesFirstEntryThenLaterEntries) {
    enter();
    EXPECT_EQ(ad_hook_calls(), 1);
    reload();
    EXPECT_FALSE(active(menu.mm_panel));  // the later entry waits behind its fade
    world->step_seconds(1.1);
    EXPECT_TRUE(active(menu.mm_panel));
    EXPECT_EQ(ad_hook_calls(), 2);
}

// A loading panel with a hint text.
class Hints : public ::testing::Test {
protected:
    void load(std::vector<std::string> hints, bool linear, int index = 0,
              bool show_on_enable = false) {
        world.scenes.add("loading", [=, this](platform::Scene& scene) {
            platform::GameObject& panel = scene.create_object("LoadingPanel");
            panel.set_active(!show_on_enable);
            platform::GameObject& text = scene.create_object("Hint");
            text.transform().set_parent(&panel.transform(), false);
            text_ = text.add_component<platform::Text>();
            text_->text = "authored";
            auto& h = panel.add_component<game::hintLoading>();
            h.hints = hints;
            h.hint_text = text;
            h.hintsIndex = index;
            h.isLinear = linear;
            h.show_on_enable = show_on_enable;
            hint_ = h;
            panel_ = panel;
        });
        world.load_scene("loading");
        world.step();
    }
    // One run of ShowHints; returns the text afterwards.
    std::string run() {
        hint_->start_routine("ShowHints");
        world.step_seconds(3.05);
        return text_->text;
    }

    testing_support::TestWorld world;
    platform::Ref<game::hintLoading> hint_;
    platform::Ref<platform::Text> text_;
    platform::Ref<platform::GameObject> panel_;
};

TEST_F(Hints, FirstFrameShowsNothing) {
    load({"a", "b"}, true);
    world.step_seconds(4);
    EXPECT_EQ(text_->text, "authored");
    EXPECT_EQ(hint_->hintsIndex, 0);
}

TEST_F(Hints, LinearHintsStepOnAndStartAgainAfterTheLast) {
    load({"a", "b", "c"}, true);
    hint_->start_routine("ShowHints");
    world.step_seconds(2.9);
    EXPECT_EQ(text_->text, "authored");  // 3 s later
    world.step_seconds(0.15);
    EXPECT_EQ(text_->text, "b");
    EXPECT_EQ(run(), "c");
    EXPECT_EQ(run(), "c");  // past the end: nothing, and the order starts again
    EXPECT_EQ(hint_->hintsIndex, -1);
    EXPECT_EQ(run(), "a");
}

TEST_F(Hints, AnEmptyListShowsNothingInEitherMode) {
    for (bool linear : {true, false}) {
        load({}, linear);
        EXPECT_EQ(run(), "authored");
        EXPECT_EQ(hint_->hintsIndex, -1) << linear;
    }
}

TEST_F(Hints, AnIndexBelowZeroShowsNothingAndStartsTheOrderAgain) {
    load({"a", "b"}, true, -5);
    EXPECT_EQ(run(), "authored");
    EXPECT_EQ(hint_->hintsIndex, -1);
    EXPECT_EQ(run(), "a");
}

TEST_F(Hints, RandomHintsComeFromTheList) {
    const std::vector<std::string> hints = {"a", "b", "c", "d"};
    load(hints, false);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        const std::string shown = run();
        ASSERT_GE(hint_->hintsIndex, 0);
        ASSERT_LT(hint_->hintsIndex, 4);
        EXPECT_EQ(shown, hints[hint_->hintsIndex]);
        seen.insert(shown);
    }
    EXPECT_EQ(seen.size(), hints.size());
}

TEST_F(Hints, APausedScreenStillGetsItsHint) {
    load({"a", "b"}, true);
    world.set_time_scale(0);
    EXPECT_EQ(run(), "b");
}

TEST_F(Hints, ShowingThePanelShowsAHintAtOnceAndTheNextLaterUntilItIsHidden) {
    load({"a", "b", "c"}, true, -1, true);
    panel_->set_active(true);
    world.step();
    EXPECT_EQ(text_->text, "a");  // as the panel opens
    world.step_seconds(1);
    panel_->set_active(false);  // hidden before the next hint came
    world.step_seconds(3);
    EXPECT_EQ(text_->text, "a");
    panel_->set_active(true);
    world.step();
    EXPECT_EQ(text_->text, "c");  // the hidden run had stepped the order on
    world.step_seconds(3.05);
    EXPECT_EQ(text_->text, "c");  // past the end: nothing, and the order starts again
    EXPECT_EQ(hint_->hintsIndex, -1);
}

}  // namespace
