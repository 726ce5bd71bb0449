/*
 * Hands itself to the ads manager as the reward listener on a press and fires onRewarded from the
 * callback; without a manager the press does nothing.
 */
#include "services/rewarded_video_button.h"

#include "platform/type_info.h"
#include "services/ads_manager.h"

namespace game {

TOLVANEER_DESCRIBE(RewardedVideoButton, "RewardedVideoButton") {
    d.field("onRewarded", &RewardedVideoButton::onRewarded)
        .operation("WatchVideo", &RewardedVideoButton::WatchVideo);
}

void RewardedVideoButton::WatchVideo() {
    if (auto* ads = AdsManager::Instance.get()) ads->CallRewardedAd(this);
}

void RewardedVideoButton::RewardedVideoComplete() { onRewarded.invoke(); }

}  // namespace game
