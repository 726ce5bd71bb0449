// The splash's hand-over to the menu: the fade, the indicators, the consent prompt and the load of
// build index 1, on scaled time, so a consent question left open holds it; and the retry path of
// the no-connection popup, which asks the device for a network first.
#include "shell/splash.h"

#include <gtest/gtest.h>

#include "core/saved_state.h"
#include "platform/engine_services.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/tween_toggle.h"
#include "shell/consent_script.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using platform::GameObject;
using testing_support::TestWorld;

// The pointers stay null until open_splash runs, so each test calls it before touching them. They
// point at objects the world owns, and the splash's own objects go away when the menu loads, so
// read them only before that.
class SplashTest : public ::testing::Test {
protected:
    SplashTest() {
        world.set_build_list({"Splash", "NewMainMenu"});
        // The menu scene is left empty; its builder only counts, which lets a test tell one load
        // from two.
        world.scenes.add("NewMainMenu", [this](platform::Scene&) { ++menu_loads; });
    }

    // The splash scene as authored: the fade panel shown, the popup, the loading indicator and
    // the consent prompt hidden, the dialog inside the prompt left active.
    void open_splash(bool consent_answered) {
        if (consent_answered) world.prefs().set_int(keys::kShowConsent, 1);
        fade = &world.create_object("Fade");
        tween = &fade->add_component<platform::TweenToggle>();
        consent = &world.create_object("Consent");
        // The dialog keeps its own active flag while its parent is hidden, so active_self() on it
        // reads true before the prompt has ever been shown.
        consent->add_component<ConsentScript>().dialog =
            world.create_object("Dialog", &consent->transform());
        dialog = world.find("Consent/Dialog");
        consent->set_active(false);
        loading = &world.create_object("Loading");
        loading->set_active(false);
        popup = &world.create_object("Popup");
        popup->set_active(false);
        connecting = &world.create_object("Connecting");
        // The references are assigned after the component is added, so they must all be in place
        // before the first step runs the sequence.
        component = &world.create_object("Splash").add_component<splash>();
        component->fadePanel = *fade;
        component->Consent = *consent;
        component->loading = *loading;
        component->InternetConnectionPopup = *popup;
        component->connecting = *connecting;
    }

    ConsentScript& prompt() { return *consent->get_component<ConsentScript>(); }
    bool in_menu() const { return world.active_scene_name() == scenes::kMainMenu; }

    // Each wait ends on a frame boundary and the load takes the next frame: a few frames late.
    static constexpr double kFrames = 10 * TestWorld::kFrame;

    // Steps until the menu has loaded or `limit` real seconds have passed; the real time then.
    double run_to_menu(double limit = 30) {
        while (!in_menu() && world.time().realtime < limit) world.step();
        // The limit is a reading of the world's clock, not a span from the call. On a timeout the
        // result is roughly the limit, which fails the callers' EXPECT_NEAR checks.
        return world.time().realtime;
    }

    TestWorld world;
    int menu_loads = 0;
    GameObject* fade = nullptr;
    platform::TweenToggle* tween = nullptr;
    GameObject* consent = nullptr;
    GameObject* dialog = nullptr;
    GameObject* loading = nullptr;
    GameObject* popup = nullptr;
    GameObject* connecting = nullptr;
    splash* component = nullptr;
};

TEST_F(SplashTest, AnsweredConsentGoesThroughTheStepsAndLoadsBuildIndexOneAfterSixAndAHalfSeconds) {
    open_splash(true);
    // One frame is enough for the sequence to begin and the fade to start closing.
    world.step();
    EXPECT_FALSE(tween->opening()) << "the authored fade panel closes, revealing the splash";
    EXPECT_TRUE(connecting->active_self());
    EXPECT_FALSE(loading->active_self());

    // With the first frame this makes 184 frames, about 3.07 s: past the switch of indicators but
    // before the prompt appears.
    world.step_seconds(3.05);
    EXPECT_TRUE(loading->active_self());
    EXPECT_FALSE(connecting->active_self());
    EXPECT_FALSE(consent->active_self());

    // Now 250 frames, about 4.17 s, so the prompt has appeared while the menu is still over two
    // seconds away.
    world.step_seconds(1.1);
    EXPECT_TRUE(consent->active_self());
    EXPECT_FALSE(dialog->active_self()) << "an answered question shows no dialog";
    // An answered question must leave the clock running, or the remaining scaled waits would never
    // end.
    EXPECT_EQ(world.time().scale, 1);
    EXPECT_FALSE(popup->active_self());
    EXPECT_FALSE(in_menu());

    // The splash's objects are gone from here on.
    EXPECT_NEAR(run_to_menu(), splash::kHandOverSeconds, kFrames);
    EXPECT_EQ(world.active_scene_index(), scenes::kMainMenuBuildIndex);
    EXPECT_EQ(menu_loads, 1);
    EXPECT_TRUE(world.log().contains("Internet Is reachable"));
}

struct AnswerCase {
    const char* button;
    void (ConsentScript::*press)();
    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.button; }
};

class SplashAnswer : public SplashTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SplashAnswer,
       AnOpenQuestionHoldsTheSplashUntilAnAnswerThenTheMenuComesTwoAndAHalfSecondsLater) {
    open_splash(false);
    world.step_seconds(4.1);
    ASSERT_TRUE(dialog->active_self());
    // The zero scale is what shows that the question has opened, as the dialog was active from the
    // outset.
    EXPECT_EQ(world.time().scale, 0);

    // step_seconds counts real time, so it still ends while the scaled clock stands at zero.
    world.step_seconds(60);
    EXPECT_FALSE(in_menu()) << "nothing moves on while the question is open";
    EXPECT_TRUE(loading->active_self());

    (prompt().*GetParam().press)();
    const double answered_at = world.time().realtime;
    // The sequence was held about 4 s into its 6.5 s, which leaves 2.5 s. The clock already reads
    // about 64 s here, so the default limit of 30 would return at once without a step.
    EXPECT_NEAR(run_to_menu(120) - answered_at, 2.5, kFrames);
    EXPECT_EQ(menu_loads, 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SplashAnswer,
                         ::testing::Values(AnswerCase{"Yes", &ConsentScript::Yes},
                                           AnswerCase{"No", &ConsentScript::No},
                                           AnswerCase{"Decline", &ConsentScript::Decline}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(SplashTest, NoNetworkNeverHoldsTheStart) {
    // Set before the splash exists, so its whole sequence runs without a network.
    world.system<platform::Services>().device().set_network_reachable(false);
    open_splash(true);
    EXPECT_NEAR(run_to_menu(), splash::kHandOverSeconds, kFrames);
    EXPECT_EQ(menu_loads, 1);
}

TEST_F(SplashTest, RetryWithoutANetworkShowsThePopupAgainAndStartsNothing) {
    world.system<platform::Services>().device().set_network_reachable(false);
    open_splash(true);
    world.step();
    // The opening sequence would otherwise load the menu within the 20 s below and hide what the
    // retry does.
    component->stop_routine("start");

    component->RetryConnection();
    EXPECT_TRUE(popup->active_self());
    world.step_seconds(20);
    EXPECT_FALSE(in_menu());
    EXPECT_TRUE(popup->active_self()) << "the popup stays up for another try";

    component->RetryConnection();
    EXPECT_TRUE(popup->active_self());
    EXPECT_FALSE(in_menu());
}

TEST_F(SplashTest, RetryWithANetworkFadesAwayThePopupAndHandsOverOnItsOwnTimetable) {
    open_splash(true);
    world.step();
    component->stop_routine("start");
    // Stopping the routine does not stop the tween, so the panel still finishes closing and turns
    // itself off.
    world.step_seconds(tween->duration + 0.1);
    ASSERT_FALSE(fade->active_self()) << "the fade-in is over";
    // Sets by hand the state a player would retry from: popup up, connecting shown, loading
    // hidden.
    popup->set_active(true);
    connecting->set_active(true);
    loading->set_active(false);

    component->RetryConnection();
    // The retry begins well after time zero, so its timetable is measured from this reading.
    const double retried_at = world.time().realtime;
    world.step_seconds(2.05);
    EXPECT_TRUE(fade->active_self());
    EXPECT_TRUE(tween->opening()) << "the fade covers the screen";
    EXPECT_FALSE(popup->active_self());
    EXPECT_TRUE(connecting->active_self());

    // About 3.05 s after the retry, the same point in the timetable as the first check of the
    // indicators in the normal start.
    world.step_seconds(1);
    EXPECT_FALSE(tween->opening()) << "and uncovers it again on the loading indicator";
    EXPECT_TRUE(loading->active_self());
    EXPECT_FALSE(connecting->active_self());
    EXPECT_FALSE(consent->active_self());

    world.step_seconds(1);
    EXPECT_TRUE(consent->active_self());
    EXPECT_NEAR(run_to_menu() - retried_at, splash::kHandOverSeconds, kFrames);
    EXPECT_EQ(menu_loads, 1);
}

TEST_F(SplashTest, WhenBothSequencesRunTheFirstToFinishLoadsTheMenuAndTheLoadEndsTheOther) {
    open_splash(true);
    world.step_seconds(1);
    component->RetryConnection();
    EXPECT_NEAR(run_to_menu(), splash::kHandOverSeconds, kFrames);
    // The retry began at 1 s and would finish near 7.5 s; running on to about 16.5 s gives a
    // second load time to show up in the count.
    world.step_seconds(10);
    EXPECT_EQ(menu_loads, 1);
    EXPECT_EQ(world.routines().count(), 0u);
}

}  // namespace
}  // namespace game
