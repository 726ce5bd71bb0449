/*
 * Puts one facade between the game and the ad service, and keeps it alive across scene loads.
 * on_enable subscribes to the service's events and start initialises it with the player's consent;
 * the initialised event then requests the first interstitial and rewarded video. After that, a
 * closed interstitial asks for the next one at once and a failed load asks again after a growing
 * delay. Rewarded videos go through CallRewardedAd, which remembers who receives the reward.
 */
#include "services/ads_manager.h"

#include <algorithm>
#include <cmath>

#include "core/saved_state.h"
#include "platform/engine_services.h"
#include "platform/prefs/preferences.h"
#include "platform/type_info.h"
#include "platform/world.h"
#include "services/analytics_events.h"
#include "services/rewarded_video_listener.h"

namespace game {

namespace {
constexpr std::string_view kNoVideoToast = "No Video is Availble, Please Try Later.";

int number(AdPlacement p) { return static_cast<int>(p); }
}  // namespace

TOLVANEER_DESCRIBE(AdsManager, "AdsManager") {
    d.operation("AnalyticsTestCall", &AdsManager::AnalyticsTestCall)
        .operation("HIDE_BANNER", &AdsManager::HIDE_BANNER)
        .operation("HIDE_ALL_ADS", &AdsManager::HIDE_ALL_ADS)
        .operation("LOAD_REWARDED", &AdsManager::LOAD_REWARDED)
        .operation("InitialiseAds", &AdsManager::InitialiseAds);
}

platform::AdService& AdsManager::service() const { return world().system<platform::Services>().ads(); }

void AdsManager::awake() {
    // The first copy to wake stays; a later one, say from a reloaded scene, removes its own object
    // and leaves Instance alone.
    if (Instance && Instance.get() != this) {
        game_object().destroy();
        return;
    }
    Instance = platform::Ref<AdsManager>(this);
    world().keep_alive(game_object());
}

void AdsManager::on_enable() {
    // A later copy has already asked to be removed; it must leave the service's events alone.
    if (Instance.get() != this) return;
    // The handlers hold a handle, not the facade itself: a copy that removed itself, or a facade
    // gone with the process's last world, is never called back.
    platform::Ref<AdsManager> self(this);
    auto& ads = service();
    ads.subscribe_interstitial_failed_to_load([self](int) {
        if (self) self->interstitial_failed();
    });
    ads.subscribe_interstitial_closed([self](int) {
        if (self) self->interstitial_closed();
    });
    // Subscribed here because on_enable runs before start, which triggers the initialisation.
    ads.subscribe_initialised([self] {
        if (self) self->InitialiseAds();
    });
}

void AdsManager::start() {
    // The player's own answer to the consent question decides, not a fixed yes.
    const bool consent = world().prefs().get_int(keys::kSetConsent, 0) == 1;
    // Only a stored 1 is consent; a question not yet answered reads as 0 and counts as a refusal.
    service().initialise(consent);

    auto& services = world().system<platform::Services>();
    platform::AnalyticsService* analytics = &services.analytics();
    platform::Log* log = &world().log();
    analytics->check_and_fix_dependencies_async([analytics, log](const std::string& status) {
        if (status == platform::AnalyticsService::kAvailable)
            analytics->default_instance();
        else
            log->error("Could not resolve all analytics dependencies: " + status);
    });
}

// Doubles with each failure in a row: 2 seconds after the first, 4 after the second, 8 after the
// third, up to kMaxRefillDelay. Zero or fewer failures give no delay, and the exponent stops at
// 16.
double AdsManager::refill_delay(int failures) {
    if (failures <= 0) return 0;
    return std::min(kMaxRefillDelay, std::ldexp(1.0, std::min(failures, 16)));
}

void AdsManager::interstitial_failed() {
    ++failed_loads_;
    // A refill still waiting is replaced, so at most one is pending.
    stop_routine(pending_refill_);
    pending_refill_ = start_routine(RefillLater(refill_delay(failed_loads_)));
}

void AdsManager::interstitial_closed() {
    // A closed interstitial had loaded: the facade asks for the next one only after a close or a
    // failure, so this is where a successful load shows.
    failed_loads_ = 0;
    // The load below makes a waiting refill needless; left running, it would request a second one.
    stop_routine(pending_refill_);
    LOAD_INTERSTITIAL(AdPlacement::Default);
}

platform::Routine AdsManager::RefillLater(double seconds) {
    // Real time, so the retry also comes due while the game is paused at time scale 0.
    co_await platform::wait_realtime(seconds);
    LOAD_INTERSTITIAL(AdPlacement::Default);
}

void AdsManager::InitialiseAds() {
    LOAD_INTERSTITIAL(AdPlacement::Default);
    LOAD_REWARDED();
}

void AdsManager::SHOW_INTERTITIAL(AdPlacement placeHolder) {
    // If no ad is ready nothing is shown, and no load is requested here.
    if (service().is_interstitial_ready(number(placeHolder))) service().show_interstitial(number(placeHolder));
}

void AdsManager::SHOW_BANNER(AdPlacement placeHolder) {
    auto& ads = service();
    // The old banner is hidden before its handle is overwritten, since afterwards nothing here
    // could reach it.
    if (adBannerView) {
        ads.hide_banner(adBannerView);
        adBannerView = {};
    }
    adBannerView = ads.create_banner_view();
    ads.show_banner(adBannerView, number(placeHolder));
}

void AdsManager::HIDE_BANNER() {
    // The handle is kept, so the next SHOW_BANNER hides this view once more before it creates a
    // new one.
    if (adBannerView) service().hide_banner(adBannerView);
}

void AdsManager::CallRewardedAd(platform::Component* callingScript) {
    auto& ads = service();
    if (ads.is_rewarded_ready(number(AdPlacement::onReward))) {
        // A null caller keeps the listener from the previous call, while a component that does not
        // implement the listener interface clears it.
        if (callingScript) {
            RewardedcallbackObj = dynamic_cast<IRewardedVideoListener*>(callingScript)
                                      ? platform::Ref<platform::Component>(callingScript)
                                      : platform::Ref<platform::Component>();
        }
        // Drops the previous request's subscription, so one finished video is not reported twice.
        ads.unsubscribe(rewarded_subscription_);
        platform::Ref<AdsManager> self(this);
        rewarded_subscription_ = ads.subscribe_rewarded_video_completed([self](int p) {
            if (self) self->internalRewardedComplete(static_cast<AdPlacement>(p));
        });
        SHOW_REWARDED(AdPlacement::onReward);
    } else {
        // Without a ready video the player gets a notice, and a load is started for a later try.
        LOAD_REWARDED();
        world().system<platform::Services>().toasts().show(kNoVideoToast);
    }
}

void AdsManager::internalRewardedComplete(AdPlacement) {
    // The handle gives null once the listener is destroyed, for example by a scene change during
    // the video.
    auto* listener = dynamic_cast<IRewardedVideoListener*>(RewardedcallbackObj.get());
    if (!listener) return;
    listener->RewardedVideoComplete();
    service().load_rewarded(number(AdPlacement::Default));
}

// The argument is ignored: loads go out under Default, while the show methods pass on the
// placement they are given.
void AdsManager::LOAD_INTERSTITIAL(AdPlacement) { service().load_interstitial(number(AdPlacement::Default)); }
void AdsManager::LOAD_REWARDED() { service().load_rewarded(number(AdPlacement::Default)); }

void AdsManager::SHOW_REWARDED(AdPlacement placeHolder) {
    if (service().is_rewarded_ready(number(placeHolder))) service().show_rewarded(number(placeHolder));
}

void AdsManager::HIDE_ALL_ADS() { service().hide_all_ads(); }
void AdsManager::CallInterstitialAd(AdPlacement placeHolder) { SHOW_INTERTITIAL(placeHolder); }
void AdsManager::CallBannerAd(AdPlacement placeHolder) { SHOW_BANNER(placeHolder); }

// Passes a changed answer through the same call start makes; storing it in the preferences is left
// to the caller.
void AdsManager::apply_consent(bool given) { service().initialise(given); }

void AdsManager::AnalyticsTestCall() { send_analytics_event(world(), "TestEvents", "Test", "T"); }

}  // namespace game
