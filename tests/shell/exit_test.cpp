// The exit prompt: the back key opens it and freezes the game, the exit ad break follows one frame
// later, closing unfreezes the game and restores the menu banner, and Yes quits.
#include "shell/exit.h"

#include <gtest/gtest.h>

#include "platform/engine_services.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/tween_toggle.h"
#include "platform/ui/ui_system.h"
#include "services/ads_manager.h"
#include "tests/support/json_scene_world.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Key;
using platform::TweenToggle;
using testing_support::TestWorld;

// Builds a prompt with a hidden panel and a facade whose interstitial is already loaded. The
// recorded calls are cleared last, so ads() lists only what a test itself brings about.
struct ExitTest : ::testing::Test {
    ExitTest() {
        // Static members outlive the world of a single test; without the reset a prompt or facade
        // left registered by an earlier test could get in the way of the ones created here.
        platform::reset_game_statics();
        services().use_local_ads({.load_delay = 0});
        world.create_object("AdsManager").add_component<AdsManager>();
        GameObject& panel = world.create_object("ExitPanel");
        tween = &panel.add_component<TweenToggle>();
        panel.set_active(false);
        prompt = &world.create_object("ExitPrompt").add_component<exit>();
        // The panel is assigned before the first frame, so the prompt already has it when it
        // starts.
        prompt->ExitPanel = panel;
        world.step(3);  // the facade has preloaded its interstitial
        services().local_ads()->clear_calls();
    }

    platform::Services& services() { return world.system<platform::Services>(); }
    GameObject& panel() const { return tween->game_object(); }
    // Holds the key for exactly one frame. The release is not followed by a step, so a test can
    // look at the state right after the opening frame, before the ad break has run.
    void back_key() {
        auto& input = world.system<platform::Input>();
        input.press_key(Key::Escape);
        world.step();
        input.release_key(Key::Escape);
    }
    // The banners and interstitials shown, in order: "banner 12", "interstitial 12".
    std::vector<std::string> ads() {
        std::vector<std::string> out;
        for (const platform::AdCall& call : services().local_ads()->calls()) {
            // Calls without a placement would read as -1, but only the two kinds of show are
            // listed, so the hide and load calls never get into the result.
            const std::string p = std::to_string(call.placement.value_or(-1));
            if (call.name == "show_banner") out.push_back("banner " + p);
            if (call.name == "show_interstitial") out.push_back("interstitial " + p);
        }
        return out;
    }
    int quit_events() {
        int n = 0;
        for (const auto& e : services().analytics_record().recent())
            n += e.name == "MainMenuEvents" && e.parameter == "ButtonClick" && e.value == "Quit";
        return n;
    }
    int exit_ad_lines() {
        int n = 0;
        for (const auto& line : world.log().lines()) n += line == "Exit AD";
        return n;
    }

    TestWorld world;
    TweenToggle* tween = nullptr;
    exit* prompt = nullptr;
};

TEST_F(ExitTest, TheBackKeyOpensThePromptFreezesTheGameAndRunsTheAdBreakOneFrameLater) {
    back_key();
    EXPECT_TRUE(panel().active_self());
    EXPECT_TRUE(tween->opening());
    EXPECT_TRUE(prompt->exitcall);
    EXPECT_FALSE(prompt->closepanel);
    EXPECT_EQ(world.time().scale, 0);
    EXPECT_EQ(quit_events(), 1);
    // The opening frame freezes the game and sends the event but shows no ads. Banner 12 and then
    // interstitial 12 follow in the next frame, although the time scale is already 0.
    EXPECT_TRUE(ads().empty());
    EXPECT_EQ(exit_ad_lines(), 0);

    world.step();
    EXPECT_EQ(ads(), (std::vector<std::string>{"banner 12", "interstitial 12"}));
    EXPECT_EQ(exit_ad_lines(), 1);
    // The panel's tween runs on real time, so it opens fully while the game is frozen.
    world.step_seconds(tween->duration + 0.1);
    EXPECT_FLOAT_EQ(tween->factor(), 1);
}

TEST_F(ExitTest, TheBackKeyOrExitWhileOpenChangesNothing) {
    back_key();
    world.step();
    back_key();
    // Calls the operation directly as well as through the key, since both ways must be ignored
    // while exitcall is set. One event, one log line and one pair of ads remain.
    prompt->Exit();
    world.step(3);
    EXPECT_TRUE(panel().active_self());
    EXPECT_TRUE(tween->opening());
    EXPECT_EQ(quit_events(), 1);
    EXPECT_EQ(exit_ad_lines(), 1);
    EXPECT_EQ(ads(), (std::vector<std::string>{"banner 12", "interstitial 12"}));
}

TEST_F(ExitTest, ClosingUnfreezesTheGameAndRestoresTheMenuBannerAndASecondCloseOnlyAsksForItAgain) {
    world.set_time_scale(0);  // frozen before the prompt opened: closing still resumes play
    prompt->Exit();
    world.step();
    prompt->exitclose();
    EXPECT_FALSE(prompt->exitcall);
    EXPECT_TRUE(prompt->closepanel);
    EXPECT_FALSE(tween->opening());
    EXPECT_EQ(world.time().scale, 1);
    world.step_seconds(tween->duration + 0.1);
    // exitclose only starts the closing tween; the panel is switched off once the tween's duration
    // has passed.
    EXPECT_FALSE(panel().active_self());

    // An uncommon scale makes a stray write visible: had the second close resumed play like the
    // first, this would read 1 instead of 0.5. The menu banner is requested on both closes, which
    // accounts for the two "banner 1" entries.
    world.set_time_scale(0.5);
    prompt->exitclose();
    world.step_seconds(tween->duration + 0.1);
    EXPECT_FALSE(panel().active_self());
    EXPECT_EQ(world.time().scale, 0.5);
    EXPECT_EQ(ads(),
              (std::vector<std::string>{"banner 12", "interstitial 12", "banner 1", "banner 1"}));
}

TEST_F(ExitTest, EveryOpeningSendsTheEventAndRunsItsOwnAdBreak) {
    for (int round = 0; round < 2; ++round) {
        back_key();
        world.step();
        // A close is what makes the facade load the next interstitial. Without it the second round
        // would have none ready, and its "interstitial 12" would be missing.
        services().local_ads()->close_interstitial();  // the player dismisses the house ad
        prompt->exitclose();
        world.step_seconds(tween->duration + 0.1);  // the facade refills its interstitial meanwhile
    }
    EXPECT_EQ(quit_events(), 2);
    EXPECT_EQ(exit_ad_lines(), 2);
    EXPECT_EQ(ads(), (std::vector<std::string>{"banner 12", "interstitial 12", "banner 1",
                                               "banner 12", "interstitial 12", "banner 1"}));
    EXPECT_FALSE(prompt->exitcall);
    EXPECT_FALSE(panel().active_self());
}

TEST_F(ExitTest, ACloseBeforeAnyOpeningLeavesThePanelHiddenAndTheTimeScaleAlone) {
    world.set_time_scale(0);
    prompt->exitclose();
    world.step();
    EXPECT_FALSE(panel().active_self());
    // The scale goes back to 1 only when a prompt that was open is closed, so a pause set by
    // something else survives. The menu banner is requested all the same.
    EXPECT_EQ(world.time().scale, 0);
    EXPECT_EQ(ads(), std::vector<std::string>{"banner 1"});
}

TEST_F(ExitTest, WithoutAFacadeThePromptStillOpensAndCloses) {
    // With the facade destroyed, the ad break still runs and logs its line but has nobody to show
    // the ads. Freezing and resuming must not depend on it.
    AdsManager::Instance->game_object().destroy();
    world.step();
    back_key();
    world.step();
    EXPECT_EQ(exit_ad_lines(), 1);
    prompt->exitclose();
    EXPECT_EQ(world.time().scale, 1);
    EXPECT_TRUE(ads().empty());
}

TEST_F(ExitTest, ButtonsBoundByNameOpenCloseAndQuit) {
    // Binds a button as a scene file would, with a target object, a component and the operation's
    // name as text. The names must match the prompt's operations letter for letter, including the
    // lower case "exitclose".
    auto bound = [&](const char* name, const char* operation) -> platform::Button& {
        auto& button = world.create_object(name).add_component<platform::Button>();
        button.onClick.persistent.push_back(
            {prompt->game_object(), platform::Ref<platform::Component>(prompt), operation, {}});
        return button;
    };
    platform::Button& quit_menu = bound("QuitMenu", "Exit");
    platform::Button& no = bound("No", "exitclose");
    platform::Button& yes = bound("Yes", "Quit");

    quit_menu.click();
    EXPECT_TRUE(prompt->exitcall);
    no.click();
    EXPECT_FALSE(prompt->exitcall);
    EXPECT_EQ(world.time().scale, 1);
    world.step();
    // Opening and closing the prompt must not ask the game to quit; only the click on Yes does,
    // and the request is checked one frame later.
    EXPECT_FALSE(world.quit_requested());
    yes.click();
    world.step();
    EXPECT_TRUE(world.quit_requested());
    EXPECT_TRUE(world.log().lines(platform::LogLevel::Error).empty())
        << testing::PrintToString(world.log().lines());
}

TEST(ExitScenes, TheFirstPromptOfASceneStaysAndTheNextSceneRegistersItsOwn) {
    // This test runs without the fixture, so it clears the registered prompt itself. A leftover
    // one could make the first prompt of scene A look like a copy.
    exit::instanc.reset();
    TestWorld world;
    for (const char* scene : {"A", "B"})
        world.scenes.add(scene, [scene](platform::Scene& s) {
            s.create_object(std::string("Exit1-") + scene).add_component<exit>();
            s.create_object(std::string("Exit2-") + scene).add_component<exit>();
        });
    for (const char* scene : {"A", "B"}) {
        // Each scene creates two prompts and the first one created stays. Unlike the ad facade, a
        // prompt does not outlive its scene, so after B has loaded "Exit1-B" is the one
        // registered.
        world.load_scene(scene);
        world.step(2);
        std::vector<exit*> prompts;
        world.find_objects_of_type(prompts);
        ASSERT_EQ(prompts.size(), 1u) << "scene " << scene;
        EXPECT_EQ(prompts[0]->game_object().name(), std::string("Exit1-") + scene);
        EXPECT_EQ(exit::instanc.get(), &prompts[0]->game_object());
    }
}

// In the authored menu the prompt opens over the daily reward window, which comes up 3 s in: a tap
// on its buttons reaches them, not the window underneath.
TEST(ExitPromptInTheMenu, DrawsAndTakesTapsAboveTheDailyRewardWindow) {
    AdsManager::Instance.reset();
    exit::instanc.reset();
    testing_support::JsonSceneWorld world(TOLVANEER_ASSET_DIR);
    world.load_scene("NewMainMenu");
    // Half a second past the moment the reward window comes up, so the window is already there
    // when the prompt opens over it.
    world.step_seconds(3.5);
    ASSERT_NE(world.find("Canvas/DailyRewardPanel/Window"), nullptr);
    exit::instanc->get_component<exit>()->Exit();
    world.step_seconds(0.5);
    GameObject* no = world.find("ExitCanvas/ExitPanel/NoButton");
    ASSERT_NE(no, nullptr);
    // The hit test sits inside the loop and would be skipped if the button were never drawn. The
    // flag makes that case fail instead of passing unnoticed.
    bool drawn = false;
    for (const platform::UiElement& e : world.system<platform::UiSystem>().elements()) {
        if (e.object != no) continue;
        drawn = true;
        // The element's rectangle is in its own unscaled units, so its centre is multiplied by the
        // element's scale to get the point to tap.
        EXPECT_EQ(world.system<platform::UiSystem>().hit(e.rect.center() * e.scale), no);
    }
    EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace game
