#pragma once
// The screen layer of a level: start panel, briefings, HUD, pause, tutorial, result panels and
// loading panel; the coin counter, coin grants and drift points; the bookkeeping of a won level
// (coins, completion mark, unlock); the ways out of a level; and the ad breaks and analytics
// events along the way. The level manager decides the result and calls LevelComlete or
// LevelFailed; buttons and scene events call the rest.
#include <string>

#include "core/level_loss.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/game_statics.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "services/ad_placement.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace game {

class UIController : public platform::Component {
    TOLVANEER_COMPONENT(UIController)
public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using TextRef = platform::Ref<platform::Text>;

    // Every level pays the same.
    static constexpr int kLevelReward = 1000;
    // Every 1000 drift points pay 1000 coins.
    static constexpr int kDriftPointsPerPayout = 1000;
    static constexpr int kDriftPayout = 1000;
    // "LevelsUnlocked" is raised by a win only while it is at most this.
    static constexpr int kLastUnlockingCount = 8;

    ObjectRef InGameUI;
    ObjectRef PausePanel;
    ObjectRef LevelCompleteP;
    ObjectRef LevelFailedP;
    ObjectRef briefPanel;
    ObjectRef levelStartPanel;
    ObjectRef PauseButton;  // authored, not used by any operation
    ObjectRef MideBriefPanel;
    ObjectRef loading;
    ObjectRef TimerTick;     // optional; its audio source is the clock's ticking
    ObjectRef TutorialPanel;  // optional
    ObjectRef tilt;
    ObjectRef airbrakes;
    ObjectRef throttle;
    // The control tutorial may still run in this process; it runs at most once per process.
    static inline bool tut = true;
    TextRef coinstext;
    int nextlevel = 0;
    ObjectRef extraTime;
    float direction = 0;  // authored, not used by any operation
    ObjectRef showCoins;  // pop-up with a text that shows the amount of a grant
    TextRef DriftText;
    TextRef text1;
    TextRef totalCoins;
    TextRef totalCoinsF;
    TextRef failReason;  // failed panel: why the level was lost
    platform::AudioClip coinSound;
    // The store pages of two other games of ours, opened by the cross-promotion buttons.
    std::string ad_banner_address;
    std::string ad_button_address;

    void start() override;
    // The device's back key, or the window losing focus, pauses a running level.
    void update() override;

    void StartLevel();
    void HintOk();
    void StartLevelsub();
    void BriefEndOk();
    void UpdateCoins();
    void GiveCoins(int c);
    void UpdateDriftPoints();
    void PauseGame();
    void ResumeGame();
    void Restart();
    void BackToMM();
    void LoadNextLevel();
    void LevelComlete();
    void LevelFailed();
    // Says on the failed panel, and in the debug log, why the level was lost.
    void show_loss(LevelLoss why);
    void AdBanner();
    void AdButton();

    platform::Routine cf();
    // The control tutorial's three hints, time held while they are up. They belong to the HUD,
    // so a pause or a result panel hides them and holds their clock; neither a resume nor the
    // tutorial's end restarts time that a panel holds.
    platform::Routine Tutorial();
    platform::Routine PauseAd();
    platform::Routine Loading();
    platform::Routine GameplayAd();
    platform::Routine GameplayAdFail();
    platform::Routine animateText(int value, TextRef textObj, float delay, bool playSound);

    int drift_points() const { return score_temp; }

private:
    static constexpr double kHintSeconds = 3;

    // The HUD is up and neither the pause panel nor a briefing is over it.
    bool in_play() const;
    // Time runs at normal speed again, unless the tutorial's hints still hold it.
    void run_time();
    void click_sound();
    void set_listener(bool on);
    void set_tick_volume(float volume);
    void unlock_next_level();
    void open_address(const std::string& address);
    // After `seconds` of real time (a pause does not hold it back), the banner and the
    // interstitial at `placement`; `announce` goes to the debug log first unless it is empty.
    platform::Routine ad_break(double seconds, AdPlacement placement, std::string announce);

    int score_temp = 0;  // drift points since the last payout
    bool tutorial_holds_time_ = false;  // the tutorial's hints are up, or waiting behind a panel
};

inline const bool kUIControllerStatics = platform::game_statics(UIController::tut);

}  // namespace game
