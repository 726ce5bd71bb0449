/*
 * Runs the main menu as a set of button operations that mostly play a click and start a routine,
 * which swaps panels and cameras between timed fades. Play leads through MM to the car selection,
 * then through MMToLS to the level selection, and LoadLevel ends in a numbered scene. A mission
 * type goes through LevelTypeToCarSelct to the same car selection and leaves by StartStuntLevel.
 * LevelToloadAfterCarSelect tells the two paths apart: SelectLevelType fills it, PlayButton clears
 * it. Coins, unlocked levels and graphics quality are read from the preferences.
 */
#include "menu/mm_controller.h"

#include <algorithm>

#include "core/game_manager_script.h"
#include "menu/swipejhaz.h"
#include "platform/audio/audio_source.h"
#include "platform/engine_services.h"
#include "platform/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/tween_toggle.h"
#include "platform/util/number_text.h"
#include "platform/value.h"
#include "platform/world.h"
#include "services/ads_manager.h"
#include "services/analytics_events.h"
#include "shell/exit.h"
#include "ui/play_ui_anim.h"

namespace game {

namespace {

constexpr std::string_view kMainMenuEvents = "MainMenuEvents";
constexpr std::string_view kLevelDesignEvents = "LevelDesignEvents";
constexpr std::string_view kButtonClick = "ButtonClick";
constexpr std::string_view kLockName = "Lock";  // the child of a level button that shows it is locked

// Null when there is no ads manager; every caller tests for that, and the menu goes on without
// ads.
AdsManager* ads() { return AdsManager::Instance.get(); }

}  // namespace

// The name "ShowDailyPanel" is also passed as text to invoke in start, so the two have to be
// changed together.
TOLVANEER_DESCRIBE(MMController, "MMController") {
    d.field("LevelsUnlocked", &MMController::LevelsUnlocked)
        .field("Button_Sound", &MMController::Button_Sound)
        .field("MMItems", &MMController::MMItems)
        .field("MMPanel", &MMController::MMPanel)
        .field("LSItems", &MMController::LSItems)
        .field("TransportMissionPanel", &MMController::TransportMissionPanel)
        .field("FadePanel", &MMController::FadePanel)
        .field("allLevels", &MMController::allLevels)
        .field("loading", &MMController::loading)
        .field("NG_Splash", &MMController::NG_Splash)
        .field("SettingsPanel", &MMController::SettingsPanel)
        .field("lowQ", &MMController::lowQ)
        .field("highQ", &MMController::highQ)
        .field("graphicsQuality", &MMController::graphicsQuality)
        .field("qualityLabel", &MMController::qualityLabel)
        .field("issyncing", &MMController::issyncing)
        .field("Asyncimg", &MMController::Asyncimg)
        .field("loadingasyncimage", &MMController::loadingasyncimage)
        .field("LevelTypePanel", &MMController::LevelTypePanel)
        .field("coinstext", &MMController::coinstext)
        .field("coinstextCar", &MMController::coinstextCar)
        .field("LevelToloadAfterCarSelect", &MMController::LevelToloadAfterCarSelect)
        .field("CarSelectPanel", &MMController::CarSelectPanel)
        .field("stuntStartButton", &MMController::stuntStartButton)
        .field("carselectionswipe", &MMController::carselectionswipe)
        .field("enjoyingPanel", &MMController::enjoyingPanel)
        .field("star_Img", &MMController::star_Img)
        .field("thankuPanel", &MMController::thankuPanel)
        .field("feedpanel", &MMController::feedpanel)
        .field("dailyRewardPanel", &MMController::dailyRewardPanel)
        .field("mainCamera", &MMController::mainCamera)
        .field("carCamera", &MMController::carCamera)
        .field("more_apps_address", &MMController::more_apps_address)
        .field("rate_address", &MMController::rate_address)
        .field("privacy_address", &MMController::privacy_address)
        .field("ad_banner_address", &MMController::ad_banner_address)
        .field("ad_button_address", &MMController::ad_button_address)
        .operation("UpdateCoins", &MMController::UpdateCoins)
        .operation("ShowDailyPanel", &MMController::ShowDailyPanel)
        .operation("CallMainMenuAd", &MMController::CallMainMenuAd)
        .operation("TransportMissionActive", &MMController::TransportMissionActive)
        .operation("Start_MainMenu", &MMController::Start_MainMenu)
        .operation("LoadLevel", &MMController::LoadLevel)
        .operation("Star_Rate_Work", &MMController::Star_Rate_Work)
        .operation("AnimateItems", &MMController::AnimateItems)
        .operation("PlayButton", &MMController::PlayButton)
        .operation("BackFromLevelToCarSelection", &MMController::BackFromLevelToCarSelection)
        .operation("BackToMMfromLeveltypePanel", &MMController::BackToMMfromLeveltypePanel)
        .operation("SelectLevelType", &MMController::SelectLevelType)
        .operation("StartStuntLevel", &MMController::StartStuntLevel)
        .operation("BackToMM", &MMController::BackToMM)
        .operation("ExitFromMain", &MMController::ExitFromMain)
        .operation("Settings", &MMController::Settings)
        .operation("LowQ", &MMController::LowQ)
        .operation("HighQ", &MMController::HighQ)
        .operation("More", &MMController::More)
        .operation("Rate", &MMController::Rate)
        .operation("PrivacyPolicy", &MMController::PrivacyPolicy)
        .operation("AdBanner", &MMController::AdBanner)
        .operation("AdButton", &MMController::AdButton)
        .operation("PlayBtnTap", &MMController::PlayBtnTap)
        .routine("MM", &MMController::MM)
        .routine("MMToLS", &MMController::MMToLS)
        .routine("CarToLt", &MMController::CarToLt)
        .routine("LSToMM", &MMController::LSToMM)
        .routine("LYToMM", &MMController::LYToMM)
        .routine("LevelTypeToCarSelct", &MMController::LevelTypeToCarSelct)
        .routine("LoadingLevel", &MMController::LoadingLevel)
        .routine("LoadStuntLevel", &MMController::LoadStuntLevel)
        .routine("loading1Ad", &MMController::loading1Ad)
        .routine("loading2Ad", &MMController::loading2Ad)
        .routine("MainMenuAd", &MMController::MainMenuAd);
}

// Set in awake, so it is in place before this object's start runs.
void MMController::awake() { Instance = this; }

void MMController::start() {
    show_coins(coinstext);
    send_engine_event(world(), "Mainmenu Started");
    // The panel is asked for by name with a delay of 3, so the menu is seen before the daily
    // reward.
    invoke("ShowDailyPanel", 3);
    UpdateCoins();
    if (AdsManager* a = ads()) a->SHOW_BANNER(AdPlacement::MainMenu);
}

// Both texts are read from the saved balance, so a caller has to save first; the daily reward
// window does so before it calls this.
void MMController::UpdateCoins() {
    show_coins(coinstext);
    show_coins(coinstextCar);
}

void MMController::ShowDailyPanel() { show(dailyRewardPanel, true); }

void MMController::CallMainMenuAd() { start_routine(&MMController::MainMenuAd); }

void MMController::TransportMissionActive() {
    click_sound();
    start_routine(&MMController::MMToLS);
    send_engine_event_no_data(world(), "TransportButtonClicked");
}

// Brings the menu in line with the saved progress. With nothing saved, one level is open and the
// quality is 1, the high setting.
void MMController::Start_MainMenu() {
    platform::World& w = world();
    w.set_time_scale(1);
    LevelsUnlocked = w.prefs().get_int(keys::kLevelsUnlocked, 1);
    graphicsQuality = w.prefs().get_int(keys::kGraphics, 1);
    // The saved choice shows as the one quality button that cannot be pressed again.
    set_quality_buttons(graphicsQuality);
    // Buttons are only ever opened here; a level beyond the last button has none to open.
    const int open = std::min<std::size_t>(std::max(LevelsUnlocked, 0), allLevels.size());
    // Negative counts were raised to 0 before the unsigned comparison, where -1 would have become
    // a huge number and opened every button. With 3 levels unlocked, buttons 0, 1 and 2 open; with
    // 20 unlocked and 12 buttons, the loop ends after the twelfth.
    for (int i = 0; i < open; ++i) {
        if (allLevels[i]) {
            if (auto* button = allLevels[i]->get_component<platform::Button>()) button->interactable = true;
            // An open level no longer shows the lock its button is authored with.
            if (platform::Transform* lock = allLevels[i]->transform().find(kLockName))
                lock->game_object().set_active(false);
        }
        debug_log("unlocked " + platform::to_text(i));
    }
}

// The number is stored at once, but the scene changes only after the two one-second waits in
// LoadingLevel.
void MMController::LoadLevel(int levelno) {
    currentLevel = levelno;
    start_routine(&MMController::LoadingLevel, levelno);
    send_engine_event(world(), "MainMenu:LoadLevel" + platform::to_text(levelno));
}

// Hides all stars, then shows the first `value` of them. With five stars, 3 shows three, 9 shows
// five and -1 none. The event carries the value as it was given, not the clamped one.
void MMController::Star_Rate_Work(int value) {
    for (const ObjectRef& star : star_Img) show(star, false);
    const int shown = std::clamp<int>(value, 0, static_cast<int>(star_Img.size()));
    for (int i = 0; i < shown; ++i) show(star_Img[i], true);
    send_engine_event(world(), "Rating Ingame : " + platform::to_text(value));
}

void MMController::PlayButton() {
    click_sound();
    // Play leads to the numbered levels: an earlier mission-type choice no longer counts.
    LevelToloadAfterCarSelect.clear();
    // The choice is cleared before this because MM ends in show_car_select, which reads it to
    // decide on the stunt button.
    start_routine(&MMController::MM);
    if (AdsManager* a = ads()) a->SHOW_INTERTITIAL(AdPlacement::MidScene1);
}

void MMController::BackFromLevelToCarSelection() {
    send_analytics_event(world(), kLevelDesignEvents, kButtonClick, "Back");
    click_sound();
    start_routine(&MMController::CarToLt);
}

void MMController::BackToMMfromLeveltypePanel() {
    click_sound();
    start_routine(&MMController::LYToMM);
}

// Stores the scene name before the routine starts, so that the car selection, shown a second
// later, offers the stunt start button. LoadStuntLevel later loads exactly this name.
void MMController::SelectLevelType(std::string Lt) {
    click_sound();
    LevelToloadAfterCarSelect = std::move(Lt);
    start_routine(&MMController::LevelTypeToCarSelct);
}

// Checks the scene choice and then the vehicle before anything fades, so a refused start leaves
// the showroom as it was, apart from the click.
void MMController::StartStuntLevel() {
    click_sound();
    // Without a mission-type choice there is no scene to go to; the showroom stays.
    if (LevelToloadAfterCarSelect.empty()) {
        debug_log("no stunt scene chosen");
        return;
    }
    // The stunt scene drives the vehicle the showroom shows, as a numbered level drives the one
    // its start button took; a locked one goes nowhere.
    if (swipejhaz* showroom = carselectionswipe.get()) {
        if (!showroom->owned(showroom->currentIndex)) {
            debug_log("the shown vehicle is not owned");
            return;
        }
        // Handed over through a static member, as the scene change follows. Without a showroom the
        // earlier vehicle stays selected.
        GameManagerScript::CurrentCar_active = showroom->currentIndex;
    }
    start_routine(&MMController::LoadStuntLevel);
}

void MMController::BackToMM() {
    click_sound();
    send_analytics_event(world(), kLevelDesignEvents, kButtonClick, "Back");
    start_routine(&MMController::LSToMM);
}

// Leaves the question to the exit prompt in the scene; without one the button does nothing.
void MMController::ExitFromMain() {
    if (auto* prompt = world().find_object_of_type<exit>()) prompt->Exit();
}

// One operation both opens and closes the panel, since the tween is toggled.
void MMController::Settings() {
    if (!SettingsPanel) return;
    if (auto* tween = SettingsPanel->get_component<platform::TweenToggle>()) tween->toggle();
}

// Saves the choice first and then moves the buttons to match, so Start_MainMenu shows the same
// state next time.
void MMController::LowQ() {
    world().prefs().set_int(keys::kGraphics, 0);
    set_quality_buttons(0);
}

void MMController::HighQ() {
    world().prefs().set_int(keys::kGraphics, 1);
    set_quality_buttons(1);
}

void MMController::More() {
    click_sound();
    send_analytics_event(world(), kMainMenuEvents, kButtonClick, "MoreApps");
    open_address(more_apps_address);
}

// The events are sent before the address opens, which may put another app in front.
void MMController::Rate() {
    send_analytics_event(world(), kMainMenuEvents, "ButtonClicked", "Rate");
    send_engine_event(world(), "MainmenuRateClicked");
    click_sound();
    open_address(rate_address);
}

void MMController::PrivacyPolicy() {
    click_sound();
    open_address(privacy_address);
}

void MMController::AdBanner() { open_address(ad_banner_address); }
void MMController::AdButton() { open_address(ad_button_address); }
void MMController::PlayBtnTap() { click_sound(); }

// Goes from the main menu to the car selection in about 5.3 seconds. The loading panel comes up
// after 1 second, the cameras change behind it after 4, and it goes away only once the car
// selection is shown.
platform::Routine MMController::MM() {
    animate_items(MMItems);
    fade();
    co_await platform::wait_seconds(1);
    fade();
    show(loading, true);
    show(MMPanel, false);
    co_await platform::wait_seconds(3);
    fade();
    show(mainCamera, false);
    show(carCamera, true);
    co_await platform::wait_seconds(1.3);
    fade();
    show_car_select();
    show(loading, false);
    send_analytics_event(world(), kMainMenuEvents, kButtonClick, "Play");
}

// Goes from the car selection to the level selection in about 5 seconds. The loading panel covers
// the change of panels and is hidden after the new one is shown, so no gap appears between them.
platform::Routine MMController::MMToLS() {
    fade();
    co_await platform::wait_seconds(1);
    fade();
    // Started as a routine of its own, so the ad request does not hold up the timing of this one.
    start_routine(&MMController::loading1Ad);
    show(loading, true);
    show(LevelTypePanel, false);
    co_await platform::wait_seconds(3);
    fade();
    co_await platform::wait_seconds(1);
    show(CarSelectPanel, false);
    // The showroom's camera goes with its panel: the level selection looks at the backdrop.
    show(mainCamera, true);
    show(TransportMissionPanel, true);
    show(loading, false);
    animate_items(LSItems);
    fade();
}

// Leads back from the level selection to the car selection. MMToLS turned the main camera on
// without turning the car camera off, so switching the main one off is enough here.
platform::Routine MMController::CarToLt() {
    fade();
    co_await platform::wait_seconds(2);
    animate_items(LSItems);
    show(mainCamera, false);
    show_car_select();
    show(TransportMissionPanel, false);
    fade();
}

// Leads from the car selection back to the main menu and undoes the camera change made by MM.
// Everything is swapped after the same wait of 1.3 seconds, between the two fades.
platform::Routine MMController::LSToMM() {
    fade();
    co_await platform::wait_seconds(1.3);
    show(mainCamera, true);
    show(carCamera, false);
    show(CarSelectPanel, false);
    show(MMPanel, true);
    animate_items(MMItems);
    fade();
}

// Needs no camera change, because the way from the mission types to the main menu does not pass
// the showroom.
platform::Routine MMController::LYToMM() {
    fade();
    co_await platform::wait_seconds(1);
    show(LevelTypePanel, false);
    show(MMPanel, true);
    animate_items(MMItems);
    fade();
}

// The panel is closed before show_car_select, which finds the scene name already stored by
// SelectLevelType and so shows the stunt button.
platform::Routine MMController::LevelTypeToCarSelct() {
    fade();
    co_await platform::wait_seconds(1);
    show(LevelTypePanel, false);
    show_car_select();
    animate_items(MMItems);
    fade();
}

// The loading panel appears after 1 second and the scene is loaded after 2, which leaves a second
// for the ad request made in between.
platform::Routine MMController::LoadingLevel(int levelno) {
    fade();
    co_await platform::wait_seconds(1);
    fade();
    show(TransportMissionPanel, false);
    show(MMPanel, false);
    show(loading, true);
    start_routine(&MMController::loading2Ad);
    co_await platform::wait_seconds(1);
    world().load_scene(scenes::level(levelno));
}

platform::Routine MMController::LoadStuntLevel() {
    fade();
    co_await platform::wait_seconds(1);
    fade();
    show(loading, true);
    start_routine(&MMController::loading2Ad);
    co_await platform::wait_seconds(1);
    // Read only now, after both waits, so the name must stay unchanged from the button press until
    // this point; StartStuntLevel has made sure that it was not empty then.
    world().load_scene(LevelToloadAfterCarSelect);
}

platform::Routine MMController::loading1Ad() {
    co_await platform::wait_seconds(0);
    if (AdsManager* a = ads()) a->SHOW_INTERTITIAL(AdPlacement::SelectionScene);
    debug_log("Loading 1");
}

platform::Routine MMController::loading2Ad() {
    co_await platform::wait_seconds(0);
    if (AdsManager* a = ads()) a->SHOW_INTERTITIAL(AdPlacement::Gameplay);
    debug_log("Loading 2");
}

platform::Routine MMController::MainMenuAd() {
    debug_log("Main MEnu");
    co_await platform::wait_seconds(0);
}

// Each item starts after its own delay, so a list can come in staggered. Unset items and those
// without the animation are skipped.
void MMController::animate_items(const Objects& items) {
    for (const ObjectRef& item : items) {
        if (!item) continue;
        if (auto* anim = item->get_component<PlayUIAnim>()) anim->invoke("PlayAnim", anim->delay);
    }
}

// Played as a one-shot, so quick presses can overlap instead of cutting each other off.
void MMController::click_sound() {
    if (auto* source = get_component<platform::AudioSource>()) source->play_one_shot(Button_Sound);
}

// Toggles the panel, so calls have to come in pairs. Every routine here that fades does it two or
// four times, which brings the panel back to the state it started in; an odd number would leave it
// the other way round for the next change.
void MMController::fade() {
    if (!FadePanel) return;
    if (auto* tween = FadePanel->get_component<platform::TweenToggle>()) tween->toggle();
}

void MMController::show_coins(const platform::Ref<platform::Text>& text) {
    if (text) text->text = platform::to_text(world().prefs().get_int(keys::kGetCoins, 0));
}

void MMController::show_car_select() {
    // Set before the panel is shown, so the button is already right when the panel appears:
    // visible after a mission type was chosen, hidden on the way to the numbered levels.
    show(stuntStartButton, !LevelToloadAfterCarSelect.empty());
    show(CarSelectPanel, true);
}

void MMController::open_address(const std::string& address) {
    // An address left empty makes its button do nothing beyond any click and events.
    if (!address.empty()) world().system<platform::Services>().device().open_url(address);
}

// The button of the current choice is the one disabled. Quality 0 disables low and enables high;
// any other number counts as high, so a saved 2 behaves like 1.
void MMController::set_quality_buttons(int quality) {
    if (lowQ) lowQ->interactable = quality != 0;
    if (highQ) highQ->interactable = quality == 0;
    if (qualityLabel) qualityLabel->text = quality == 0 ? kLowText : kHighText;
}

}  // namespace game
