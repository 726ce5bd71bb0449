// The menu's simple button handlers: sounds, the panel tweens and the loading panel.
#include "menu/main_menu_controller.h"

#include <gtest/gtest.h>

#include "core/saved_state.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/tween_toggle.h"
#include "tests/support/test_world.h"

namespace {

using platform::GameObject;

// The builder runs again on each load() and reassigns `controller` and `loading`, so both refer to
// the newest scene. The panel lists start empty each time because they belong to the new
// component.
class MainMenuButtons : public ::testing::Test {
protected:
    void SetUp() override {
        world.scenes.add("menu", [this](platform::Scene& scene) {
            GameObject& o = scene.create_object("Controller");
            auto& source = o.add_component<platform::AudioSource>();
            // With play on awake off, the clicks that sounds() counts come from the button
            // handlers and not from the scene starting up.
            source.play_on_awake = false;
            source.clip = platform::AudioClip("click");
            auto& c = o.add_component<game::MainMenuController>();
            controller = c;
            loading = c.loading = scene.create_object("Loading");
            loading->set_active(false);
            for (int i = 0; i < 2; ++i) {
                GameObject& ls = scene.create_object("LS" + std::to_string(i));
                ls.add_component<platform::TweenToggle>();
                ls.set_active(false);
                c.LSPanel.push_back(ls);
                GameObject& mm = scene.create_object("MM" + std::to_string(i));
                mm.add_component<platform::TweenToggle>();
                mm.set_active(false);
                c.MMPanel.push_back(mm);
            }
        });
    }
    // The step runs the controller's first frame, so preferences and the time scale have to be set
    // before this call to be seen by it.
    void load() {
        world.load_scene("menu");
        world.step();
    }
    // The comparison adds 1 for each played "click" and 0 for any other clip, over the mixer's
    // whole record.
    int sounds() {
        int n = 0;
        for (const auto& p : world.system<platform::AudioMixer>().played()) n += p.clip == "click";
        return n;
    }
    // Both conditions are needed: the panels start inactive, and an active panel may have a tween
    // that is on its way closed.
    static bool open(const platform::Ref<GameObject>& o) {
        return o->active_self() && o->get_component<platform::TweenToggle>()->opening();
    }

    // The game's own sounds, so the click is known.
    testing_support::TestWorld world{
        platform::WorldConfig{.data_dir = {}, .asset_dir = TOLVANEER_ASSET_DIR, .seed = 0}};
    platform::Ref<game::MainMenuController> controller;
    platform::Ref<GameObject> loading;
};

// The scale is zeroed before loading, so the 1 must come from the first frame. Without a saved key
// the count is 1; the second load builds a new controller, which reads the 6.
TEST_F(MainMenuButtons, FirstFrameRunsTimeAndReadsTheUnlockedCount) {
    world.set_time_scale(0);
    load();
    EXPECT_EQ(world.time().scale, 1);
    EXPECT_EQ(controller->maxLevelsUnlocked, 1);
    world.prefs().set_int(game::keys::kLevelsUnlocked, 6);
    load();
    EXPECT_EQ(controller->maxLevelsUnlocked, 6);
}

// Two panels per list show that a handler reaches every entry and not just the first.
TEST_F(MainMenuButtons, PanelTweensToggleOrPlayOpen) {
    load();
    controller->LSAnimation();
    for (const auto& p : controller->LSPanel) EXPECT_TRUE(open(p));
    controller->BackToMM();  // the sound, then the same toggle: closing
    for (const auto& p : controller->LSPanel)
        EXPECT_FALSE(p->get_component<platform::TweenToggle>()->opening());
    controller->MMAnimation();
    controller->MMAnimation();  // plays open each time, never closes
    for (const auto& p : controller->MMPanel) EXPECT_TRUE(open(p));
}

// The loading panel is checked straight after LoadLevel() with no step between, so it has to
// appear within the call itself. The check before it shows that the three sound buttons leave it
// closed.
TEST_F(MainMenuButtons, SoundButtonsAndTheLoadingPanel) {
    load();
    controller->PlayButton();
    controller->More();
    controller->Rate();
    world.step();
    EXPECT_EQ(sounds(), 3);
    EXPECT_FALSE(loading->active_self());
    controller->LoadLevel();
    EXPECT_TRUE(loading->active_self());
}

}  // namespace
