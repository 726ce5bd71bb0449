#pragma once
// The ad test panel: one button per kind of ad, and a text that shows the rewarded listener's call.
#include "platform/component.h"
#include "platform/ui/text.h"
#include "services/rewarded_video_listener.h"

namespace game {

class CallAds : public platform::Component, public IRewardedVideoListener {
    TOLVANEER_COMPONENT(CallAds)
public:
    platform::Ref<platform::Text> rewardText;

    void CallIntAd();
    void CallRewardedAd();
    void CallBannerAd();
    void CallBigBannerAd();
    void OnAdServiceInitialise();
    void RewardedVideoComplete() override;
};

}  // namespace game
