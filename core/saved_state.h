#pragma once
// Everything the game remembers between runs, and the state it carries from scene to scene while
// it runs: the one home of every preference key, process-wide static and scene name. No other
// file spells a key.
#include <optional>
#include <string>
#include <string_view>

#include "platform/game_statics.h"

namespace game {

namespace keys {
inline constexpr std::string_view kGetCoins = "GetCoins";
inline constexpr std::string_view kLevelsUnlocked = "LevelsUnlocked";
inline constexpr std::string_view kGraphics = "Graphics";
inline constexpr std::string_view kPlayedLevelsCount = "PlayedLevelsCount";
inline constexpr std::string_view kIsShowRateUs = "isShowRateUs";
inline constexpr std::string_view kRate = "Rate";
inline constexpr std::string_view kShowConsent = "showConsent";
inline constexpr std::string_view kSetConsent = "setConsent";
inline constexpr std::string_view kComingFromOtherScene = "Coming_From_OtherScene";
inline constexpr std::string_view kLastReward = "LastReward";
inline constexpr std::string_view kLastRewardTime = "LastRewardTime";  // the one string value
inline constexpr std::string_view kDebugTime = "DebugTime";
inline constexpr std::string_view kScreenshot = "Screenshot";
inline constexpr std::string_view kAdsFrstAttempt = "AdsFrstAttempt";
inline constexpr std::string_view kNextLevel = "NextLevel";
inline constexpr std::string_view kControls = "Controls";  // 0 steering buttons, 1 drag

// "completed" followed by the level number in plain decimal: completed3, completed12.
std::string completed(int level);
// "Cars" followed by the showroom index in plain decimal: Cars0, Cars2.
std::string cars(int index);
}  // namespace keys

namespace scenes {
inline constexpr std::string_view kMainMenu = "NewMainMenu";
inline constexpr int kMainMenuBuildIndex = 1;
// Numbered levels are named by their number in decimal.
std::string level(int number);
// The level number a scene name stands for: plain decimal digits only ("3", "12"); none for a
// named scene such as a stunt scene, or for a number too large to be followed by another level.
std::optional<int> level_number(std::string_view name);
}  // namespace scenes

// The menu controller's process-wide statics. They start at these values in every run and are
// never stored; the menu controller exposes them as its own static members.
struct MMControllerStatics {
    static inline int currentLevel = 0;
    static inline bool DirectLS = false;
    static inline int enjoyingpanelno = 0;
    // The menu's entry overlay has revealed the menu once in this run.
    static inline bool isSecondLoad = false;
};

inline const bool kMMControllerStatics = platform::game_statics(MMControllerStatics::currentLevel, MMControllerStatics::DirectLS,
                                                                MMControllerStatics::enjoyingpanelno, MMControllerStatics::isSecondLoad);

// The other process-wide statics live with their classes (the showroom's choice in
// GameManagerScript, the tutorial flag in UIController, the single instances of the ad facade,
// the menu, the rate-us manager, the exit prompt and Env). Each registers for reset_game_statics().

}  // namespace game
