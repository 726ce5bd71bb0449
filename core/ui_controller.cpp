#include "core/ui_controller.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/saved_state.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine_services.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/type_info.h"
#include "platform/ui/text.h"
#include "platform/util/number_text.h"
#include "platform/world.h"
#include "services/ads_manager.h"
#include "services/analytics_events.h"

namespace game {

namespace {

constexpr std::string_view kLevelProgression = "LevelProgression";
constexpr std::string_view kMainCameraTag = "MainCamera";

// "Level" and the number the player chose in the menu: Level3.
std::string level_tag() { return "Level" + platform::to_text(MMControllerStatics::currentLevel); }

// Coin sums stop at the ends of the stored range instead of wrapping round.
int add_coins(int balance, int change) {
    // Added in 64 bits so that the sum cannot overflow before the clamp: 2147483647 plus 500 stays
    // 2147483647.
    const int64_t sum = int64_t{balance} + change;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void set_text(const UIController::TextRef& text, int value) {
    if (text) text->text = platform::to_text(value);
}

// Can be null, so callers test the result before they use it.
AdsManager* ads() { return AdsManager::Instance.get(); }

}  // namespace

TOLVANEER_DESCRIBE(UIController, "UIController") {
    d.field("InGameUI", &UIController::InGameUI)
        .field("PausePanel", &UIController::PausePanel)
        .field("LevelCompleteP", &UIController::LevelCompleteP)
        .field("LevelFailedP", &UIController::LevelFailedP)
        .field("briefPanel", &UIController::briefPanel)
        .field("levelStartPanel", &UIController::levelStartPanel)
        .field("PauseButton", &UIController::PauseButton)
        .field("MideBriefPanel", &UIController::MideBriefPanel)
        .field("loading", &UIController::loading)
        .field("TimerTick", &UIController::TimerTick)
        .field("TutorialPanel", &UIController::TutorialPanel)
        .field("tilt", &UIController::tilt)
        .field("airbrakes", &UIController::airbrakes)
        .field("throttle", &UIController::throttle)
        .field("coinstext", &UIController::coinstext)
        .field("nextlevel", &UIController::nextlevel)
        .field("extraTime", &UIController::extraTime)
        .field("direction", &UIController::direction)
        .field("showCoins", &UIController::showCoins)
        .field("DriftText", &UIController::DriftText)
        .field("text1", &UIController::text1)
        .field("totalCoins", &UIController::totalCoins)
        .field("totalCoinsF", &UIController::totalCoinsF)
        .field("failReason", &UIController::failReason)
        .field("coinSound", &UIController::coinSound)
        .field("ad_banner_address", &UIController::ad_banner_address)
        .field("ad_button_address", &UIController::ad_button_address)
        .operation("StartLevel", &UIController::StartLevel)
        .operation("HintOk", &UIController::HintOk)
        .operation("StartLevelsub", &UIController::StartLevelsub)
        .operation("BriefEndOk", &UIController::BriefEndOk)
        .operation("UpdateCoins", &UIController::UpdateCoins)
        .operation("GiveCoins", &UIController::GiveCoins)
        .operation("UpdateDriftPoints", &UIController::UpdateDriftPoints)
        .operation("PauseGame", &UIController::PauseGame)
        .operation("ResumeGame", &UIController::ResumeGame)
        .operation("Restart", &UIController::Restart)
        .operation("BackToMM", &UIController::BackToMM)
        .operation("LoadNextLevel", &UIController::LoadNextLevel)
        .operation("LevelComlete", &UIController::LevelComlete)
        .operation("LevelFailed", &UIController::LevelFailed)
        .operation("AdBanner", &UIController::AdBanner)
        .operation("AdButton", &UIController::AdButton)
        .routine("cf", &UIController::cf)
        .routine("Tutorial", &UIController::Tutorial)
        .routine("PauseAd", &UIController::PauseAd)
        .routine("Loading", &UIController::Loading)
        .routine("GameplayAd", &UIController::GameplayAd)
        .routine("GameplayAdFail", &UIController::GameplayAdFail)
        .routine("animateText", &UIController::animateText);
}

void UIController::start() {
    platform::World& w = world();
    // Holds the level still behind the start panel until StartLevel sets the scale to 1.
    w.set_time_scale(0);
    nextlevel = w.prefs().get_int(keys::kNextLevel, 0);
    send_analytics_event(w, kLevelProgression, "Started", level_tag());
    set_text(coinstext, w.prefs().get_int(keys::kGetCoins, 0));
    w.prefs().set_int(keys::kAdsFrstAttempt, 1);
    debug_log("currentLevel: " + platform::to_text(MMControllerStatics::currentLevel));
    if (AdsManager* a = ads()) a->SHOW_BANNER(AdPlacement::MainMenu);
}

void UIController::update() {
    const auto* input = world().find_system<platform::Input>();
    const bool back = input && input->back_key_down();
    if (!back && !world().focus_lost_this_frame()) return;
    // Only a level in play, the tutorial's hints included: the start panel, briefings, results
    // and the pause itself stay put.
    if (in_play() && (world().time().scale > 0 || tutorial_holds_time_)) PauseGame();
}

void UIController::StartLevel() {
    click_sound();
    world().set_time_scale(1);
    show(InGameUI, true);
    StartLevelsub();
    // Tutorial clears tut as its first act, so later starts skip the hints while the flag stays
    // false. Without a panel the flag is left as it was.
    if (tut && TutorialPanel) start_routine(&UIController::Tutorial);
    show(levelStartPanel, false);
}

void UIController::HintOk() {
    click_sound();
    StartLevel();
    // StartLevel hides levelStartPanel but not this panel, so it is hidden here.
    show(briefPanel, false);
}

void UIController::StartLevelsub() {
    // A pause and a resume in one call: the panels' contents see their disable and enable events,
    // and the screen ends up running with the HUD shown.
    world().set_time_scale(0);
    set_listener(false);
    show(InGameUI, false);
    show(PausePanel, true);
    world().set_time_scale(1);
    set_listener(true);
    show(InGameUI, true);
    show(PausePanel, false);
}

platform::Routine UIController::Tutorial() {
    tut = false;
    co_await platform::wait_realtime(0.5);
    tutorial_holds_time_ = true;
    world().set_time_scale(0);
    show(TutorialPanel, true);
    for (const ObjectRef& hint : {throttle, airbrakes, tilt}) {
        show(hint, true);
        // Each hint is read for 3 s of real time. The panel is part of the HUD: behind the pause
        // or a result panel it is hidden, and its clock waits with it.
        for (double until = world().time().realtime + kHintSeconds; world().time().realtime < until;) {
            co_await platform::next_frame();
            if (TutorialPanel && !TutorialPanel->active_in_hierarchy())
                until += world().time().unscaled_delta;
        }
        show(hint, false);
    }
    show(TutorialPanel, false);
    tutorial_holds_time_ = false;
    if (in_play()) world().set_time_scale(1);
}

void UIController::BriefEndOk() {
    show(MideBriefPanel, false);
    run_time();
}

void UIController::UpdateCoins() { set_text(coinstext, world().prefs().get_int(keys::kGetCoins, 0)); }

// Stores the new balance first, because UpdateCoins reads the HUD figure back from the
// preferences. With 300 coins and c at 50, the popup says 50 and the HUD 350. The popup's amount
// is written before it is shown, and cf hides it later.
void UIController::GiveCoins(int c) {
    platform::Preferences& prefs = world().prefs();
    prefs.set_int(keys::kGetCoins, add_coins(prefs.get_int(keys::kGetCoins, 0), c));
    if (showCoins)
        if (auto* amount = showCoins->get_component_in_children<platform::Text>(true))
            amount->text = platform::to_text(c);
    UpdateCoins();
    show(showCoins, true);
    start_routine(&UIController::cf);
}

platform::Routine UIController::cf() {
    // Counted in game time, unlike the other waits here, so a pause holds the popup's countdown
    // too.
    co_await platform::wait_seconds(5);
    show(showCoins, false);
}

void UIController::UpdateDriftPoints() {
    ++score_temp;
    if (DriftText) DriftText->text = "+" + platform::to_text(score_temp);
    // At the payout the count returns to 0, but the text keeps the full count until the next call
    // writes "+1".
    if (score_temp == kDriftPointsPerPayout) {
        platform::Preferences& prefs = world().prefs();
        prefs.set_int(keys::kGetCoins, add_coins(prefs.get_int(keys::kGetCoins, 0), kDriftPayout));
        UpdateCoins();
        score_temp = 0;
    }
}

void UIController::PauseGame() {
    platform::World& w = world();
    click_sound();
    w.set_time_scale(0);
    set_listener(false);
    show(InGameUI, false);
    show(PausePanel, true);
    // The tick is silenced at its own source as well as at the listener; ResumeGame restores both,
    // with the volume at 1 whatever it was before.
    set_tick_volume(0);
    start_routine(&UIController::PauseAd);
    // This event carries the scene's index while level_tag carries the number chosen in the menu,
    // so the two can differ for one level.
    send_engine_event_no_data(w, "Level" + platform::to_text(w.active_scene_index()) + ": PauseClicked");
    send_analytics_event(w, kLevelProgression, "Pause", level_tag());
}

platform::Routine UIController::PauseAd() {
    // Runs on even when the player resumes within the second.
    return ad_break(1, AdPlacement::OnPause, "pause ads showing");
}

void UIController::ResumeGame() {
    click_sound();
    run_time();
    set_listener(true);
    show(InGameUI, true);
    show(PausePanel, false);
    send_analytics_event(world(), kLevelProgression, "Resume", level_tag());
    set_tick_volume(1);
    if (AdsManager* a = ads()) a->SHOW_BANNER(AdPlacement::MainMenu);
}

void UIController::Restart() {
    platform::World& w = world();
    click_sound();
    // Pausing and both results leave the scale at 0, so it is reset before the scene is loaded
    // again.
    w.set_time_scale(1);
    if (AdsManager* a = ads()) a->HIDE_BANNER();
    send_analytics_event(w, kLevelProgression, "Restart", level_tag());
    w.load_scene(w.active_scene_name());
}

// Loads the menu at once and leaves DirectLS alone, whereas LoadNextLevel waits in Loading, which
// sets that flag.
void UIController::BackToMM() {
    platform::World& w = world();
    show(loading, true);
    click_sound();
    w.set_time_scale(1);
    send_analytics_event(w, kLevelProgression, "BackToMainMenu", level_tag());
    w.load_scene(scenes::kMainMenu);
}

void UIController::LoadNextLevel() {
    // Next goes back to the menu, which opens straight on its main panel where the newly
    // unlocked level is picked.
    if (AdsManager* a = ads()) a->HIDE_BANNER();
    show(loading, true);
    world().set_time_scale(1);
    send_analytics_event(world(), kLevelProgression, "NextLevel", level_tag());
    start_routine(&UIController::Loading);
}

platform::Routine UIController::Loading() {
    co_await platform::wait_realtime(4);
    // Both statics outlive the scene, so they are set before the load for the menu to find.
    ++MMControllerStatics::enjoyingpanelno;
    MMControllerStatics::DirectLS = true;
    world().load_scene(scenes::kMainMenu);
}

void UIController::LevelComlete() {
    platform::World& w = world();
    platform::Preferences& prefs = w.prefs();
    debug_log("UiComplete");
    w.set_time_scale(0);
    show(LevelCompleteP, true);
    start_routine(&UIController::animateText, kLevelReward, text1, 1.2f, true);
    // The balance shown is the one after the payment below.
    const int balance = prefs.get_int(keys::kGetCoins, 0);
    // The reward appears after 1.2 real seconds and the total after 2.2, each with the coin sound.
    // The total is fixed now, so a change to the balance during the wait would not show.
    start_routine(&UIController::animateText, add_coins(balance, kLevelReward), totalCoins, 2.2f, true);
    show(InGameUI, false);
    start_routine(&UIController::GameplayAd);
    // Marks the level chosen in the menu, while unlock_next_level goes by the number in the
    // scene's name.
    prefs.set_int(keys::completed(MMControllerStatics::currentLevel), 1);
    unlock_next_level();
    prefs.set_int(keys::kGetCoins, add_coins(prefs.get_int(keys::kGetCoins, 0), kLevelReward));
    send_analytics_event(w, kLevelProgression, "Complete", level_tag());
    send_engine_event(w, "LevelComplete" + w.active_scene_name());
}

void UIController::unlock_next_level() {
    platform::Preferences& prefs = world().prefs();
    const int unlocked = prefs.get_int(keys::kLevelsUnlocked, 0);
    // Only numbered levels unlock; a named scene still pays its reward.
    const std::optional<int> level = scenes::level_number(world().active_scene_name());
    if (!level) return;
    // Replaying an earlier level changes nothing: with 5 stored, winning level 3 is skipped and
    // winning level 5 stores 6. Once the stored number is above kLastUnlockingCount, no win raises
    // it.
    if (*level >= unlocked && unlocked <= kLastUnlockingCount) {
        prefs.set_int(keys::kLevelsUnlocked, *level + 1);
        debug_log("Levels after 10 " + platform::to_text(*level + 1));
    }
}

// Takes its parameters by value, so the coroutine keeps its own copies across the wait. The wait
// is in real time because both results stop the game before starting it.
platform::Routine UIController::animateText(int value, TextRef textObj, float delay, bool playSound) {
    co_await platform::wait_realtime(delay);
    if (playSound)
        if (auto* source = get_component<platform::AudioSource>()) source->play_one_shot(coinSound);
    set_text(textObj, value);
}

platform::Routine UIController::GameplayAd() {
    // Four seconds leave room for both coin figures, the later at 2.2 seconds, to appear before
    // the ad.
    return ad_break(4, AdPlacement::OnSuccess, "ads showing at this time");
}

void UIController::LevelFailed() {
    platform::World& w = world();
    w.set_time_scale(0);
    show(LevelFailedP, true);
    show(InGameUI, false);
    send_engine_event(w, "LevelFailed" + w.active_scene_name());
    send_analytics_event(w, kLevelProgression, "Failed", level_tag());
    // A loss pays nothing, so the stored balance is shown as it stands, with no delay and no coin
    // sound.
    start_routine(&UIController::animateText, w.prefs().get_int(keys::kGetCoins, 0), totalCoinsF, 0, false);
    start_routine(&UIController::GameplayAdFail);
}

// Fills in the reason only; LevelFailed is what opens the panel.
void UIController::show_loss(LevelLoss why) {
    const std::string text(loss_text(why));
    if (failReason) failReason->text = text;
    debug_log("Level failed: " + text);
}

// The empty announcement skips the first log line in ad_break.
platform::Routine UIController::GameplayAdFail() { return ad_break(2, AdPlacement::OnFailure, ""); }

// Shared by the pause, win and loss ads. The wait counts real time, as all three start with the
// game stopped, and announce is an owned string so that it lasts across the wait.
platform::Routine UIController::ad_break(double seconds, AdPlacement placement,
                                         std::string announce) {
    co_await platform::wait_realtime(seconds);
    if (!announce.empty()) debug_log(announce);
    // Looked up after the wait, so the pointer is the current one and not one from before the
    // delay.
    if (AdsManager* a = ads()) {
        a->SHOW_BANNER(placement);
        a->SHOW_INTERTITIAL(placement);
    }
    debug_log("Pause");
}

void UIController::AdBanner() { open_address(ad_banner_address); }
void UIController::AdButton() { open_address(ad_button_address); }

void UIController::open_address(const std::string& address) {
    // A button with no address set does nothing.
    if (!address.empty()) world().system<platform::Services>().device().open_url(address);
}

bool UIController::in_play() const {
    return InGameUI && InGameUI->active_self() && !(PausePanel && PausePanel->active_self()) &&
           !(MideBriefPanel && MideBriefPanel->active_self());
}

void UIController::run_time() { world().set_time_scale(tutorial_holds_time_ ? 0 : 1); }

void UIController::click_sound() {
    if (auto* source = get_component<platform::AudioSource>()) source->play();
}

// Switches hearing at the main camera, leaving the sound sources as they are. The tag is looked up
// on each call, and nothing happens when the camera or its listener is missing.
void UIController::set_listener(bool on) {
    platform::GameObject* camera = world().find_with_tag(kMainCameraTag);
    if (!camera) return;
    if (auto* listener = camera->get_component<platform::AudioListener>()) listener->set_enabled(on);
}

// Changes only the ticking sound, and does nothing without the tick object or its audio source.
void UIController::set_tick_volume(float volume) {
    if (!TimerTick) return;
    if (auto* source = TimerTick->get_component<platform::AudioSource>()) source->volume = volume;
}

}  // namespace game
