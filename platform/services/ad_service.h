#pragma once
// The ad-mediation service as the game's ad facade sees it. Placements are plain integers; which
// ads serve which placement is the service's business. Events reach their handlers on the game
// thread, from the service's pump(), never from inside the call that caused them.
#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

// A banner view the service created. Id 0 is no view.
struct BannerView {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(BannerView, BannerView) = default;
};

// Names one subscription so that its owner can remove exactly that handler again.
struct AdSubscription {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(AdSubscription, AdSubscription) = default;
};

enum class AdEventKind {
    Initialised,
    InterstitialFailedToLoad,
    InterstitialClosed,
    RewardedVideoCompleted
};

// "initialised", "interstitial_failed_to_load", "interstitial_closed", "rewarded_video_completed".
std::string_view ad_event_name(AdEventKind kind);

class AdService {
  public:
    using InitialisedHandler = std::function<void()>;
    using PlacementHandler = std::function<void(int placement)>;

    virtual ~AdService() = default;

    // A second call changes the consent of a service already started; it is ready only once.
    virtual void initialise(bool consent) = 0;
    virtual void load_interstitial(int placement) = 0;
    virtual void load_rewarded(int placement) = 0;
    virtual bool is_interstitial_ready(int placement) = 0;
    virtual bool is_rewarded_ready(int placement) = 0;
    virtual void show_interstitial(int placement) = 0;
    virtual void show_rewarded(int placement) = 0;
    // A new view with the service's default banner type, size and position; not yet shown.
    virtual BannerView create_banner_view() = 0;
    virtual void show_banner(BannerView view, int placement) = 0;
    virtual void hide_banner(BannerView view) = 0;
    virtual void hide_all_ads() = 0;

    virtual AdSubscription subscribe_initialised(InitialisedHandler handler) = 0;
    virtual AdSubscription subscribe_interstitial_failed_to_load(PlacementHandler handler) = 0;
    virtual AdSubscription subscribe_interstitial_closed(PlacementHandler handler) = 0;
    virtual AdSubscription subscribe_rewarded_video_completed(PlacementHandler handler) = 0;
    // Removes one subscription of any event; an unknown or already removed one is ignored.
    virtual void unsubscribe(AdSubscription subscription) = 0;

    // Delivers the events that are due. The engine calls it once per frame on the game thread.
    virtual void pump() = 0;
};

}  // namespace platform
