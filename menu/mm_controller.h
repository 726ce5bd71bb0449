#pragma once
// The menu scene's controller: it owns the menu's panels and moves the player between them (main
// menu, mission type, showroom, level selection, settings, loading) behind a full-screen fade,
// opens the unlocked level buttons and starts the chosen level. It also shows the coin total,
// keeps the graphics-quality choice, opens the store and policy pages, requests the menu's ad
// breaks and sends its analytics. Its statics hand the chosen level over to the level scenes.
#include <string>
#include <vector>

#include "core/saved_state.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/game_statics.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace game {

class swipejhaz;

// currentLevel, DirectLS, isSecondLoad and enjoyingpanelno come from MMControllerStatics, so the
// gameplay scenes that read them there see the same values.
class MMController : public platform::Component, public MMControllerStatics {
    TOLVANEER_COMPONENT(MMController)
public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using Objects = std::vector<ObjectRef>;

    // The live controller of the menu scene.
    static inline platform::Ref<MMController> Instance;

    int LevelsUnlocked = 0;
    platform::AudioClip Button_Sound;
    Objects MMItems;  // each carries a PlayUIAnim with its own delay
    ObjectRef MMPanel;
    Objects LSItems;
    ObjectRef TransportMissionPanel;  // level selection
    ObjectRef FadePanel;              // starts hidden; carries a TweenToggle
    Objects allLevels;                // level buttons, level 1 first; authored locked
    ObjectRef loading;
    ObjectRef NG_Splash;  // authored, not used by any operation
    ObjectRef SettingsPanel;
    platform::Ref<platform::Button> lowQ;
    platform::Ref<platform::Button> highQ;
    int graphicsQuality = 0;
    platform::Ref<platform::Text> qualityLabel;  // names the saved quality: kLowText or kHighText
    static constexpr const char* kLowText = "Graphics quality: Low";
    static constexpr const char* kHighText = "Graphics quality: High";
    // The engine loads scenes between two frames, so there is no load progress to follow: the
    // progress fill is authored and stays as it is.
    bool issyncing = false;
    platform::Ref<platform::Image> Asyncimg;
    ObjectRef loadingasyncimage;  // authored, not used by any operation
    ObjectRef LevelTypePanel;     // mission type
    platform::Ref<platform::Text> coinstext;
    platform::Ref<platform::Text> coinstextCar;
    std::string LevelToloadAfterCarSelect;
    ObjectRef CarSelectPanel;
    ObjectRef stuntStartButton;  // the showroom's "Free ride": shown only with a stunt scene chosen
    platform::Ref<swipejhaz> carselectionswipe;  // its shown vehicle is what a stunt start drives
    ObjectRef enjoyingPanel;                     // the rate-us panel; not used here
    Objects star_Img;
    ObjectRef thankuPanel;  // not used here
    ObjectRef feedpanel;    // not used here
    ObjectRef dailyRewardPanel;
    ObjectRef mainCamera;
    ObjectRef carCamera;
    // Pages opened by the menu's buttons.
    std::string more_apps_address =
        "https://store.tolvaneer.example/apps/developer?id=Quillon+Works";
    std::string rate_address =
        "https://store.tolvaneer.example/apps/details?id=com.qrv.pranzor.tolvaneer";
    std::string privacy_address = "https://tolvaneer.example/privacy";
    std::string ad_banner_address = "https://apps.tolvaneer.example/store/apps/quillon-offroad";
    std::string ad_button_address = "https://apps.tolvaneer.example/store/apps/quillon-skyline";

    void awake() override;
    void start() override;

    // Called by other components.
    void UpdateCoins();
    void ShowDailyPanel();
    void CallMainMenuAd();
    void TransportMissionActive();
    void Start_MainMenu();
    void LoadLevel(int levelno);
    void Star_Rate_Work(int value);

    // Bound to the menu's buttons.
    void PlayButton();
    void BackFromLevelToCarSelection();
    void BackToMMfromLeveltypePanel();
    void SelectLevelType(std::string Lt);
    void StartStuntLevel();
    void BackToMM();
    void ExitFromMain();
    void Settings();
    void LowQ();
    void HighQ();
    void More();
    void Rate();
    void PrivacyPolicy();
    void AdBanner();
    void AdButton();
    void PlayBtnTap();

    // The transitions.
    platform::Routine MM();
    platform::Routine MMToLS();
    platform::Routine CarToLt();
    platform::Routine LSToMM();
    platform::Routine LYToMM();
    platform::Routine LevelTypeToCarSelct();
    platform::Routine LoadingLevel(int levelno);
    platform::Routine LoadStuntLevel();
    platform::Routine loading1Ad();
    platform::Routine loading2Ad();
    platform::Routine MainMenuAd();

    // Schedules each item's PlayAnim after the item's own delay; all items count from now.
    static void animate_items(const Objects& items);
    // The same, bound to buttons that bring up a set of items.
    void AnimateItems(const Objects& items) { animate_items(items); }

private:
    void click_sound();
    void fade();
    void show_coins(const platform::Ref<platform::Text>& text);
    void show_car_select();
    void open_address(const std::string& address);
    void set_quality_buttons(int quality);
};

inline const bool kMMControllerInstance = platform::game_statics(MMController::Instance);

}  // namespace game
