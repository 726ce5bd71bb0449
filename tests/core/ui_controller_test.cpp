// The gameplay screen: the frozen start, starting and the tutorial, pause and its ad break, coins
// and drift points, the won and lost bookkeeping with its panels, texts and ad breaks, and the
// ways out of a level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/core/level_fixture.h"
#include "tests/support/json_scene_world.h"

namespace {

using core_testing::LevelOptions;
using core_testing::LevelTest;
using game::MMControllerStatics;
using game::UIController;
using ::testing::ElementsAre;

// Counts exact matches on the clip name, each true comparison adding 1, over every play the mixer
// has recorded so far in this world.
int plays_of(platform::World& world, const std::string& clip) {
    int n = 0;
    for (const auto& p : world.system<platform::AudioMixer>().played()) n += p.clip == clip;
    return n;
}

// The last `n` entries of a record.
std::vector<std::string> last(const std::vector<std::string>& record, std::size_t n) {
    // The min keeps the start iterator inside the vector: a record shorter than `n` comes back
    // whole, so a matcher reports the wrong size instead of the test reading before the beginning.
    return {record.end() - static_cast<std::ptrdiff_t>(std::min(n, record.size())), record.end()};
}

// Tolerance for ad request times, one and a half frames at 60 a second, or 0.025 s. Waits are
// noticed on a frame, so a request can come up to a frame after its exact time.
constexpr double kFrameSlack = 1.5 / 60;
// The tutorial opens about half a second after the start and shows three pages of 3 s each, so it
// is over by 9.55 s. Tests that need running time after a first start step this far, since the
// tutorial sets the time scale to 0.
constexpr double kPastTutorial = 9.6;

class GameplayScreen : public LevelTest {};

// The saved values and the level tag are set before load() because the screen reads them while it
// comes up; setting them afterwards would leave the old coin text and analytics in place.
TEST_F(GameplayScreen, FirstFrameFreezesTimeAnnouncesTheLevelAndShowsCoinsAndTheBanner) {
    MMControllerStatics::currentLevel = 3;
    prefs().set_int(game::keys::kGetCoins, 250);
    prefs().set_int(game::keys::kNextLevel, 7);
    load();

    EXPECT_EQ(world->time().scale, 0);
    EXPECT_EQ(level.ui->nextlevel, 7);
    EXPECT_EQ(level.coins_text->text, "250");
    EXPECT_EQ(prefs().get_int(game::keys::kAdsFrstAttempt, 0), 1);
    EXPECT_TRUE(world->log().contains("currentLevel: 3"));
    EXPECT_THAT(core_testing::analytics(*world), ElementsAre("LevelProgression/Started/Level3"));
    EXPECT_THAT(core_testing::ad_requests(*world), ElementsAre("banner 1"));
    EXPECT_TRUE(active(level.start_panel));
    EXPECT_FALSE(active(level.in_game_ui));

    // Frozen: the clock does not move until Start.
    const float clock = level.gm->Level_clockTime;
    world->step_seconds(2);
    EXPECT_EQ(level.gm->Level_clockTime, clock);
}

TEST_F(GameplayScreen, StartRunsTheLevelWithTheHudUpAndThePausePanelDown) {
    load();
    level.ui->StartLevel();

    EXPECT_EQ(world->time().scale, 1);
    EXPECT_TRUE(active(level.in_game_ui));
    EXPECT_FALSE(active(level.pause_panel));
    EXPECT_FALSE(active(level.start_panel));
    EXPECT_TRUE(level.listener->enabled());
    world->step();
    EXPECT_EQ(plays_of(*world, "click"), 1);
    // One frame of 1/60 s takes about 0.0167 off, so a clock counting down from 90 would read
    // about 89.983. The bound therefore tells a single running frame from a clock that stands
    // still.
    EXPECT_LT(level.gm->Level_clockTime, 89.99f);
}

TEST_F(GameplayScreen, HintOkClosesTheBriefingAndStarts) {
    load();
    level.brief_panel->set_active(true);
    level.ui->HintOk();
    EXPECT_FALSE(active(level.brief_panel));
    EXPECT_FALSE(active(level.start_panel));
    EXPECT_EQ(world->time().scale, 1);
}

// StartLevel is not called here, so time is still frozen from loading and the scale of 1 can come
// only from BriefEndOk.
TEST_F(GameplayScreen, MidLevelBriefingOkResumesTime) {
    load();
    level.mid_brief->set_active(true);
    level.ui->BriefEndOk();
    EXPECT_FALSE(active(level.mid_brief));
    EXPECT_EQ(world->time().scale, 1);
}

TEST_F(GameplayScreen, TutorialRunsOnTheFirstStartOfTheProcessOnly) {
    load();
    level.ui->StartLevel();
    // The flag drops inside StartLevel itself, half a second before the panel appears, so leaving
    // the level during that wait still counts as having had the tutorial.
    EXPECT_FALSE(UIController::tut);
    world->step_seconds(0.55);
    EXPECT_EQ(world->time().scale, 0);
    EXPECT_TRUE(active(level.tutorial_panel));
    EXPECT_TRUE(active(level.throttle));
    // The pages keep turning while the time scale is 0, so their waits must run on real time;
    // waits on game time would never end here.
    world->step_seconds(3);
    EXPECT_FALSE(active(level.throttle));
    EXPECT_TRUE(active(level.airbrakes));
    world->step_seconds(3);
    EXPECT_FALSE(active(level.airbrakes));
    EXPECT_TRUE(active(level.tilt));
    world->step_seconds(3);
    EXPECT_FALSE(active(level.tilt));
    EXPECT_FALSE(active(level.tutorial_panel));
    EXPECT_EQ(world->time().scale, 1);

    // A restarted level skips it.
    level.ui->Restart();
    // The reload takes effect on the next step, not inside Restart, so the new level may be
    // started only after it.
    world->step();
    level.ui->StartLevel();
    world->step_seconds(1);
    EXPECT_FALSE(active(level.tutorial_panel));
    EXPECT_EQ(world->time().scale, 1);
}

// A panel that opens while the tutorial runs, before its first hint or during one: the hint goes
// with the HUD and waits, and the tutorial's end does not restart time the panel holds. A resumed
// pause brings the same hint back, still frozen, for the rest of its three seconds.
struct TutorialHeld {
    const char* name;
    double at;  // real seconds after Start
    std::function<void(UIController&)> open;
    bool resumes;
    friend void PrintTo(const TutorialHeld& c, std::ostream* os) { *os << c.name; }
};

class TutorialBehindAPanel : public LevelTest, public ::testing::WithParamInterface<TutorialHeld> {};

TEST_P(TutorialBehindAPanel, HidesTheHintAndLeavesTimeHeld) {
    const TutorialHeld& c = GetParam();
    load();
    level.ui->StartLevel();
    world->step_seconds(c.at);
    c.open(*level.ui);
    world->step();
    EXPECT_EQ(world->time().scale, 0);
    EXPECT_FALSE(level.tutorial_panel->active_in_hierarchy());

    // Long past the tutorial's own 9.5 s.
    world->step_seconds(12);
    EXPECT_EQ(world->time().scale, 0);
    EXPECT_FALSE(level.tutorial_panel->active_in_hierarchy());
    EXPECT_FALSE(active(level.in_game_ui));
    if (!c.resumes) return;

    level.ui->ResumeGame();
    world->step();
    EXPECT_TRUE(level.tutorial_panel->active_in_hierarchy());
    EXPECT_TRUE(active(level.throttle));
    EXPECT_EQ(world->time().scale, 0);
    const double left = 9 - std::max(0.0, c.at - 0.5);  // of the three hints
    world->step_seconds(left - 0.1);
    EXPECT_TRUE(active(level.tilt));
    EXPECT_EQ(world->time().scale, 0);
    world->step_seconds(0.2);
    EXPECT_FALSE(active(level.tutorial_panel));
    EXPECT_EQ(world->time().scale, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, TutorialBehindAPanel,
    ::testing::Values(TutorialHeld{"PausedBeforeTheFirstHint", 0.2, [](UIController& ui) { ui.PauseGame(); }, true},
                      TutorialHeld{"PausedDuringTheFirstHint", 1.5, [](UIController& ui) { ui.PauseGame(); }, true},
                      TutorialHeld{"WonDuringAHint", 4, [](UIController& ui) { ui.LevelComlete(); }, false},
                      TutorialHeld{"LostBeforeTheFirstHint", 0.2, [](UIController& ui) { ui.LevelFailed(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With no panel to show, StartLevel leaves `tut` set and time running, so the first later level
// that has a panel still gives the tutorial.
TEST_F(GameplayScreen, WithoutTutorialPanelTheTutorialStaysForALaterLevel) {
    LevelOptions options;
    options.with_tutorial = false;
    load(options);
    level.ui->StartLevel();
    world->step_seconds(1);
    EXPECT_TRUE(UIController::tut);
    EXPECT_EQ(world->time().scale, 1);
}

TEST_F(GameplayScreen, CoinGrantPaysShowsThePopUpAndHidesIt5ScaledSecondsAfterTheEarliestGrant) {
    prefs().set_int(game::keys::kGetCoins, 40);
    load();
    level.ui->StartLevel();
    world->step_seconds(kPastTutorial);
    level.ui->GiveCoins(100);
    EXPECT_EQ(coins(), 140);
    EXPECT_EQ(level.coins_text->text, "140");
    EXPECT_EQ(level.show_coins_text->text, "100");
    EXPECT_TRUE(active(level.show_coins));

    world->step_seconds(2);
    // The second grant replaces the text but does not extend the wait: at 4.9 s after the first
    // grant the pop-up is still up, and at 5.1 s it is gone, although the second grant is then
    // only 3.1 s old.
    level.ui->GiveCoins(50);
    EXPECT_EQ(level.show_coins_text->text, "50");
    world->step_seconds(2.9);
    EXPECT_TRUE(active(level.show_coins));
    world->step_seconds(0.2);
    EXPECT_FALSE(active(level.show_coins));

    // The pop-up's wait is on game time: a pause holds it.
    level.ui->GiveCoins(10);
    level.ui->PauseGame();
    world->step_seconds(6);
    EXPECT_TRUE(active(level.show_coins));
    // 40 saved, then 100, 50 and 10 granted, make 200: coins are paid at the call and do not
    // depend on the pop-up's wait.
    EXPECT_EQ(coins(), 200);
}

TEST_F(GameplayScreen, EveryThousandDriftPointsPayAThousandCoins) {
    load();
    for (int i = 0; i < 999; ++i) level.ui->UpdateDriftPoints();
    EXPECT_EQ(level.drift_text->text, "+999");
    EXPECT_EQ(coins(), 0);

    // On the thousandth call the text is written before the counter goes back to zero, so the
    // screen reads "+1000" while drift_points() is already 0. The next call shows "+1" and pays
    // nothing more.
    level.ui->UpdateDriftPoints();
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(level.coins_text->text, "1000");
    EXPECT_EQ(level.ui->drift_points(), 0);
    EXPECT_EQ(level.drift_text->text, "+1000");

    level.ui->UpdateDriftPoints();
    EXPECT_EQ(level.drift_text->text, "+1");
    EXPECT_EQ(coins(), 1000);
}

// 2147483000 + 1000 would be 2147484000, which is past the largest 32-bit int. The sum has to be
// held at 2147483647, since an overflow could store a negative balance.
TEST_F(GameplayScreen, CoinSumsStopAtTheEndOfTheStoredRange) {
    prefs().set_int(game::keys::kGetCoins, 2147483000);
    load();
    level.ui->GiveCoins(1000);
    EXPECT_EQ(coins(), 2147483647);
}

TEST_F(GameplayScreen, PauseFreezesSilencesAndAsksForItsAdBreakEvenAfterAQuickResume) {
    MMControllerStatics::currentLevel = 7;  // the level tag and the build index can differ
    load();
    level.ui->StartLevel();
    world->step_seconds(kPastTutorial);
    level.timer_tick->set_active(true);
    // Taken from the real clock, because game time stands still during the pause and could not
    // measure the delay of the ad break.
    const double paused_at = world->time().realtime;

    level.ui->PauseGame();
    EXPECT_EQ(world->time().scale, 0);
    EXPECT_FALSE(level.listener->enabled());
    EXPECT_FALSE(active(level.in_game_ui));
    EXPECT_TRUE(active(level.pause_panel));
    EXPECT_EQ(level.tick_source->volume, 0);
    EXPECT_THAT(last(core_testing::analytics(*world), 2),
                ElementsAre("engine:Level4: PauseClicked (no data)", "LevelProgression/Pause/Level7"));

    // Resuming at 0.4 s falls inside the 1 s wait before the ad break, and the break must still
    // come. The wait is counted from the pause, so the resume neither cancels nor restarts it.
    world->step_seconds(0.4);
    level.ui->ResumeGame();
    EXPECT_EQ(world->time().scale, 1);
    EXPECT_TRUE(level.listener->enabled());
    EXPECT_TRUE(active(level.in_game_ui));
    EXPECT_FALSE(active(level.pause_panel));
    EXPECT_EQ(level.tick_source->volume, 1);
    EXPECT_EQ(core_testing::analytics(*world).back(), "LevelProgression/Resume/Level7");

    world->step_seconds(1);
    EXPECT_THAT(core_testing::ad_requests(*world), ElementsAre("banner 1", "banner 1", "banner 6", "interstitial 6"));
    EXPECT_NEAR(core_testing::ad_request_time(*world, "banner 6") - paused_at, 1, kFrameSlack);
    EXPECT_TRUE(world->log().contains("pause ads showing"));
}

// The back key and the window losing focus (the player switching away) both pause a level in
// play, and nothing else.
TEST_F(GameplayScreen, TheBackKeyOrALostFocusPausesALevelInPlayOnly) {
    struct Way {
        const char* name;
        std::function<void(testing_support::TestWorld&)> leave;
    };
    const Way ways[] = {
        {"back key",
         [](testing_support::TestWorld& w) {
             w.system<platform::Input>().press_key(platform::Key::Escape);
             w.step();
             w.system<platform::Input>().release_key(platform::Key::Escape);
             w.step();
         }},
        {"focus lost",
         [](testing_support::TestWorld& w) {
             w.set_focus(false);
             w.step();
             w.set_focus(true);
             w.step();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        platform::reset_game_statics();
        load();
        way.leave(*world);  // on the frozen start panel
        EXPECT_FALSE(active(level.pause_panel));
        EXPECT_TRUE(active(level.start_panel));

        level.ui->StartLevel();
        world->step_seconds(1);
        way.leave(*world);  // a tutorial hint is up
        EXPECT_TRUE(active(level.pause_panel));
        EXPECT_FALSE(level.tutorial_panel->active_in_hierarchy());
        level.ui->ResumeGame();
        EXPECT_EQ(world->time().scale, 0);  // the hint holds it still

        world->step_seconds(kPastTutorial);
        way.leave(*world);
        EXPECT_TRUE(active(level.pause_panel));
        EXPECT_EQ(world->time().scale, 0);
        EXPECT_EQ(core_testing::analytics(*world).back(), "LevelProgression/Pause/Level0");
        way.leave(*world);  // paused already: the pause stays, nothing more is sent
        EXPECT_TRUE(active(level.pause_panel));
        EXPECT_EQ(core_testing::analytics(*world).back(), "LevelProgression/Pause/Level0");
    }
}

TEST_F(GameplayScreen, RestartReloadsTheLevelRunning) {
    MMControllerStatics::currentLevel = 3;
    load();
    level.ui->StartLevel();
    // Pausing first means time is frozen when Restart is called, so the scale of 1 right after it
    // shows that Restart releases time. The fresh level then freezes it again on its first frame.
    level.ui->PauseGame();
    level.ui->Restart();
    EXPECT_EQ(world->time().scale, 1);
    EXPECT_EQ(core_testing::ad_requests(*world).back(), "hide");
    EXPECT_EQ(core_testing::analytics(*world).back(), "LevelProgression/Restart/Level3");
    world->step();
    EXPECT_EQ(world->active_scene_name(), "3");
    EXPECT_TRUE(active(level.start_panel));  // a fresh copy of the level, frozen again
    EXPECT_EQ(world->time().scale, 0);
}

TEST_F(GameplayScreen, BackToMenuShowsLoadingAndLoadsTheMenuKeepingTheBanner) {
    MMControllerStatics::currentLevel = 3;
    load();
    level.ui->PauseGame();
    level.ui->BackToMM();
    EXPECT_TRUE(active(level.loading));
    EXPECT_EQ(world->time().scale, 1);
    EXPECT_EQ(core_testing::analytics(*world).back(), "LevelProgression/BackToMainMenu/Level3");
    world->step();
    EXPECT_EQ(world->active_scene_name(), "NewMainMenu");
    // Restart and LoadNextLevel send "hide", but the way back to the menu must not, at any point
    // of the run, so the whole record is checked and not just its end.
    for (const auto& r : core_testing::ad_requests(*world)) EXPECT_NE(r, "hide");
}

TEST_F(GameplayScreen, NextShowsLoadingAndReturnsToTheMenuFourRealSecondsLater) {
    MMControllerStatics::currentLevel = 3;
    load();
    level.ui->StartLevel();
    level.ui->LevelComlete();
    level.ui->LoadNextLevel();
    EXPECT_TRUE(active(level.loading));
    EXPECT_EQ(world->time().scale, 1);
    EXPECT_EQ(core_testing::ad_requests(*world).back(), "hide");
    EXPECT_EQ(core_testing::analytics(*world).back(), "LevelProgression/NextLevel/Level3");

    // The two steps bracket the 4 s wait: at 3.95 s the level is still loaded and DirectLS is
    // unset, at 4.05 s the menu is open. DirectLS is thus set with the change of scene, not when
    // the button is pressed.
    world->step_seconds(3.95);
    EXPECT_EQ(world->active_scene_name(), "3");
    EXPECT_FALSE(MMControllerStatics::DirectLS);
    world->step_seconds(0.1);
    EXPECT_EQ(world->active_scene_name(), "NewMainMenu");
    EXPECT_TRUE(MMControllerStatics::DirectLS);
    EXPECT_EQ(MMControllerStatics::enjoyingpanelno, 1);
}

// The unlock rule and the payment, for a win in scenes of different names.
struct WinCase {
    const char* scene;
    std::optional<int> unlocked_before;  // none: the key was never written
    int unlocked_after;
    bool logs_unlock;
    friend void PrintTo(const WinCase& c, std::ostream* os) {
        *os << "scene " << c.scene << " after " << testing::PrintToString(c.unlocked_before);
    }
};

class LevelWin : public LevelTest, public ::testing::WithParamInterface<WinCase> {};

// The level tag stays 5 while the scene varies, which separates two sources: the completed mark
// and the progression event follow the tag, the unlock and the engine event follow the scene name.
// The 300 saved coins become 1300 in every case, whether or not a level is unlocked.
TEST_P(LevelWin, MarksCompletedUnlocksByTheRuleAndPays) {
    const WinCase& c = GetParam();
    MMControllerStatics::currentLevel = 5;
    if (c.unlocked_before) prefs().set_int(game::keys::kLevelsUnlocked, *c.unlocked_before);
    prefs().set_int(game::keys::kGetCoins, 300);
    LevelOptions options;
    options.scene = c.scene;
    load(options);

    level.ui->LevelComlete();
    // The default of -1 keeps a key that was never written apart from a stored 0.
    EXPECT_EQ(prefs().get_int(game::keys::kLevelsUnlocked, -1), c.unlocked_after);
    // Comparing the two booleans checks both directions: the line must be logged when the count is
    // raised and must be absent when it is left alone.
    EXPECT_EQ(world->log().contains("Levels after 10 " + std::to_string(c.unlocked_after)), c.logs_unlock);
    EXPECT_EQ(coins(), 1300);
    EXPECT_EQ(prefs().get_int(game::keys::completed(5), 0), 1);
    EXPECT_THAT(last(core_testing::analytics(*world), 2),
                ElementsAre("LevelProgression/Complete/Level5", std::string("engine:LevelComplete") + c.scene));
}

// A raise stores the scene's number plus one and does not add one to the old count, so winning
// "12" with 3 unlocked jumps to 13, not 4. A count already above the scene's number is kept, as
// with "2" and 5.
INSTANTIATE_TEST_SUITE_P(UnlockRule, LevelWin,
                         ::testing::Values(WinCase{"1", std::nullopt, 2, true},  // first run
                                           WinCase{"3", 3, 4, true},             // the newest level
                                           WinCase{"2", 5, 5, false},            // replaying an old level
                                           WinCase{"8", 8, 9, true},             // the last raise
                                           WinCase{"9", 9, 9, false},            // stops at 9
                                           WinCase{"12", 3, 13, true},           // a level beyond the count
                                           WinCase{"Stunt1", 4, 4, false}));     // named: paid, no unlock

TEST_F(GameplayScreen, WinShowsTheRewardAndTheNewBalanceWithSoundsAndTheSuccessAdBreak) {
    MMControllerStatics::currentLevel = 1;
    LevelOptions options;
    options.scene = "1";
    load(options);
    level.ui->StartLevel();
    world->step_seconds(kPastTutorial);
    level.ui->LevelComlete();
    const double won_at = world->time().realtime;

    EXPECT_TRUE(world->log().contains("UiComplete"));
    EXPECT_EQ(world->time().scale, 0);
    EXPECT_TRUE(active(level.complete_panel));
    EXPECT_FALSE(active(level.in_game_ui));
    // The coins are stored at once, while the panel fills in later on real time: the reward text
    // between 1.15 and 1.25 s, the new total by 2.25 s, and the ad break at 4 s. Leaving early
    // therefore cannot lose the reward.
    EXPECT_EQ(coins(), 1000);

    world->step_seconds(1.15);
    EXPECT_EQ(level.text1->text, "");
    world->step_seconds(0.1);
    EXPECT_EQ(level.text1->text, "1000");
    EXPECT_EQ(level.total_coins->text, "");
    world->step_seconds(1);
    EXPECT_EQ(level.total_coins->text, "1000");
    EXPECT_EQ(plays_of(*world, "coin"), 2);

    world->step_seconds(2);
    EXPECT_THAT(last(core_testing::ad_requests(*world), 2), ElementsAre("banner 4", "interstitial 4"));
    EXPECT_NEAR(core_testing::ad_request_time(*world, "banner 4") - won_at, 4, kFrameSlack);
    EXPECT_TRUE(world->log().contains("ads showing at this time"));
}

TEST_F(GameplayScreen, WinningTheSameLevelTwicePaysTwiceAndKeepsTheMark) {
    MMControllerStatics::currentLevel = 3;
    // With 5 levels unlocked, a win in scene "3" is a replay, so neither win may change the count,
    // while each still pays 1000.
    prefs().set_int(game::keys::kLevelsUnlocked, 5);
    load();
    level.ui->LevelComlete();
    level.ui->Restart();
    world->step();
    level.ui->LevelComlete();
    EXPECT_EQ(coins(), 2000);
    EXPECT_EQ(prefs().get_int(game::keys::completed(3), 0), 1);
    EXPECT_EQ(prefs().get_int(game::keys::kLevelsUnlocked, 0), 5);
}

TEST_F(GameplayScreen, LossShowsTheBalanceNextFramePaysNothingAndAsksForTheFailureAdBreak) {
    MMControllerStatics::currentLevel = 3;
    prefs().set_int(game::keys::kGetCoins, 420);
    load();
    level.ui->StartLevel();
    world->step_seconds(kPastTutorial);
    // The snapshot is taken after loading and starting, because the first frame itself writes a
    // preference. Comparing all of it at the end, once the ad break has run, shows that a loss
    // stores nothing, coins and unlocks included.
    const auto keys_before = prefs().all();

    level.ui->LevelFailed();
    const double lost_at = world->time().realtime;
    EXPECT_EQ(world->time().scale, 0);
    EXPECT_TRUE(active(level.failed_panel));
    EXPECT_FALSE(active(level.in_game_ui));
    EXPECT_THAT(last(core_testing::analytics(*world), 2),
                ElementsAre("engine:LevelFailed3", "LevelProgression/Failed/Level3"));
    EXPECT_EQ(level.total_coins_f->text, "");
    // The balance is filled in one frame after the call, so the text is still empty before this
    // step. The frame and the 2 s after it together reach just past the ad break at 2 s.
    world->step();
    EXPECT_EQ(level.total_coins_f->text, "420");
    EXPECT_EQ(plays_of(*world, "coin"), 0);

    world->step_seconds(2);
    EXPECT_THAT(last(core_testing::ad_requests(*world), 2), ElementsAre("banner 5", "interstitial 5"));
    EXPECT_NEAR(core_testing::ad_request_time(*world, "banner 5") - lost_at, 2, kFrameSlack);
    EXPECT_EQ(prefs().all(), keys_before);
}

// Each wait is stepped slightly past its delay, 1 s for the pause and 4 s each for the win and the
// next level, so each ad step gets its turn with no facade present. A failure there would stop the
// payment, the unlock or the return to the menu.
TEST_F(GameplayScreen, WithoutAnAdFacadeEveryAdStepIsSkippedAndTheRestRuns) {
    MMControllerStatics::currentLevel = 2;
    LevelOptions options;
    options.with_ads = false;
    options.scene = "2";
    load(options);
    level.ui->StartLevel();
    level.ui->PauseGame();
    world->step_seconds(1.1);
    level.ui->ResumeGame();
    level.ui->LevelComlete();
    world->step_seconds(4.1);
    level.ui->LoadNextLevel();
    world->step_seconds(4.1);

    EXPECT_TRUE(core_testing::ad_requests(*world).empty());
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(prefs().get_int(game::keys::kLevelsUnlocked, 0), 3);
    EXPECT_EQ(world->active_scene_name(), "NewMainMenu");
    // The line is logged even without a facade, so it shows that the pause wait ran out and not
    // that an ad was requested.
    EXPECT_TRUE(world->log().contains("pause ads showing"));
}

// The HUD prefab as the levels share it: both result panels carry the two buttons, and each opens
// its authored address.
TEST(GameplayScreenAuthored, CrossPromotionButtonsOpenTheirAuthoredAddresses) {
    platform::reset_game_statics();
    testing_support::JsonSceneWorld world(TOLVANEER_ASSET_DIR);
    world.load_scene("1");
    world.step();
    auto* ui = world.find("Canvas")->get_component<UIController>();
    ASSERT_NE(ui, nullptr);
    // Held by reference so that it grows with each click. `opened` marks where the current panel's
    // requests begin: entries 0 and 1 for the win panel, 2 and 3 for the loss panel.
    const auto& urls = world.system<platform::Services>().device().url_requests();
    std::size_t opened = 0;
    for (const auto& panel : {ui->LevelCompleteP, ui->LevelFailedP}) {
        ASSERT_TRUE(panel);
        panel->set_active(true);
        for (const char* button : {"MoreGamesButton", "OtherGameButton"}) {
            platform::Transform* b = panel->transform().find(button);
            ASSERT_NE(b, nullptr) << panel->name() << "/" << button;
            b->game_object().get_component<platform::Button>()->click();
        }
        panel->set_active(false);
        // Must be an ASSERT, since the next lines index the two new entries and would read past
        // the end if a button opened nothing.
        ASSERT_EQ(urls.size(), opened + 2) << panel->name();
        EXPECT_EQ(urls[opened].url, "https://example.com/tolvaneer/more-games");
        EXPECT_EQ(urls[opened + 1].url, "https://example.com/tolvaneer/other-game");
        opened += 2;
    }

    // With its address cleared, AdBanner must open nothing, so the count stays at the 4 requests
    // made by the panels.
    ui->ad_banner_address.clear();
    ui->AdBanner();
    EXPECT_EQ(urls.size(), opened);
}

}  // namespace
