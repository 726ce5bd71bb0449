#pragma once
// Where an ad is requested. The number is what the ad-mediation service receives.
namespace game {

enum class AdPlacement : int {
    Default = 27,  // all preloading of interstitials and rewarded videos
    MainMenu = 1,
    SelectionScene = 2,
    OnSuccess = 4,
    OnFailure = 5,
    OnPause = 6,
    Gameplay = 8,
    MidScene1 = 9,
    AppExit = 12,
    onReward = 15,
};

}  // namespace game
