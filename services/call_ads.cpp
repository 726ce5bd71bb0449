/*
 * Turns the panel's button presses into calls on the shared ads manager, each with a fixed
 * placement, and does nothing while no manager is registered. The rewarded press carries no
 * placement; its outcome arrives through RewardedVideoComplete.
 */
#include "services/call_ads.h"

#include "platform/type_info.h"
#include "services/ads_manager.h"

namespace game {

TOLVANEER_DESCRIBE(CallAds, "CallAds") {
    d.field("rewardText", &CallAds::rewardText)
        .operation("CallIntAd", &CallAds::CallIntAd)
        .operation("CallRewardedAd", &CallAds::CallRewardedAd)
        .operation("CallBannerAd", &CallAds::CallBannerAd)
        .operation("CallBigBannerAd", &CallAds::CallBigBannerAd)
        .operation("OnAdServiceInitialise", &CallAds::OnAdServiceInitialise)
        .operation("RewardedVideoComplete", &CallAds::RewardedVideoComplete);
}

void CallAds::CallIntAd() {
    if (auto* ads = AdsManager::Instance.get()) ads->SHOW_INTERTITIAL(AdPlacement::MainMenu);
}

// Passes the panel itself, which is valid as a callback target because this component also
// implements IRewardedVideoListener; dropping that base would break the reward path.
void CallAds::CallRewardedAd() {
    if (auto* ads = AdsManager::Instance.get()) ads->CallRewardedAd(this);
}

void CallAds::CallBannerAd() {
    if (auto* ads = AdsManager::Instance.get()) ads->SHOW_BANNER(AdPlacement::SelectionScene);
}

void CallAds::CallBigBannerAd() {
    if (auto* ads = AdsManager::Instance.get()) ads->SHOW_BANNER(AdPlacement::OnFailure);
}

void CallAds::OnAdServiceInitialise() {
    if (auto* ads = AdsManager::Instance.get()) ads->SHOW_BANNER(AdPlacement::MainMenu);
}

void CallAds::RewardedVideoComplete() {
    if (rewardText) rewardText->text = "Reward Given via Listener";
}

}  // namespace game
