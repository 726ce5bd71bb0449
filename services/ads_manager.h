#pragma once
// The game's one facade over the ad-mediation service. The first scene that holds one keeps it
// for the rest of the process; later copies remove themselves. Every caller checks Instance first.
#include "platform/component.h"
#include "platform/game_statics.h"
#include "platform/services/ad_service.h"
#include "services/ad_placement.h"

namespace game {

class AdsManager : public platform::Component {
    TOLVANEER_COMPONENT(AdsManager)
public:
    static inline platform::Ref<AdsManager> Instance;
    // A component that implements IRewardedVideoListener, or none.
    static inline platform::Ref<platform::Component> RewardedcallbackObj;

    platform::BannerView adBannerView;

    // Longest wait before asking again for an interstitial after loads kept failing.
    static constexpr double kMaxRefillDelay = 64;

    void awake() override;
    void on_enable() override;
    void start() override;

    void SHOW_INTERTITIAL(AdPlacement placeHolder);
    void SHOW_BANNER(AdPlacement placeHolder);
    void HIDE_BANNER();
    void CallRewardedAd(platform::Component* callingScript);
    void LOAD_INTERSTITIAL(AdPlacement p);
    void LOAD_REWARDED();
    void SHOW_REWARDED(AdPlacement placeHolder);
    void HIDE_ALL_ADS();
    void CallInterstitialAd(AdPlacement placeHolder);
    void CallBannerAd(AdPlacement placeHolder);
    void InitialiseAds();
    void internalRewardedComplete(AdPlacement p);
    void AnalyticsTestCall();

    // Starts the service again with the player's answer, the moment it is given or changed.
    void apply_consent(bool given);

    // Seconds the next refill waits after `failures` loads failed in a row: 0, 2, 4, ... 64.
    static double refill_delay(int failures);
    int failed_loads_in_a_row() const { return failed_loads_; }

private:
    platform::AdService& service() const;
    void interstitial_failed();
    void interstitial_closed();
    platform::Routine RefillLater(double seconds);

    platform::AdSubscription rewarded_subscription_;
    int failed_loads_ = 0;
    platform::RoutineId pending_refill_;
};

inline const bool kAdsManagerStatics = platform::game_statics(AdsManager::Instance, AdsManager::RewardedcallbackObj);

}  // namespace game
