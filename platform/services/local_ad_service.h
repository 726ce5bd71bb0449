#pragma once
// The default ad-mediation service: house ads served on this machine. It keeps the state the
// desktop frontend draws (a full-screen interstitial with a close button, banner strips, a
// rewarded video counting down) and learns from the frontend or the runner when the player closes
// the interstitial or the countdown ends. House ads serve every placement, so one loaded
// interstitial is ready for any placement; the inventory holds one interstitial and one rewarded
// video at a time. Loads complete after a delay in real seconds, filled or not as configured.
// Every call, load outcome and delivered event is recorded in order.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/services/ad_call.h"
#include "platform/services/ad_service.h"
#include "platform/services/real_clock.h"

namespace platform {

enum class AdFill { Always, Never, Ratio };

struct LocalAdConfig {
    double load_delay = 1.0;  // real seconds from a load request to its outcome
    AdFill fill = AdFill::Always;
    double fill_ratio = 0.5;        // share of loads that fill under AdFill::Ratio, 0 to 1
    uint64_t seed = 0;              // the same seed gives the same fills in the same order
    double rewarded_seconds = 5.0;  // length of the house rewarded video
};

class LocalAdService final : public AdService {
  public:
    LocalAdService(LocalAdConfig config, Log& log, RealClock clock);

    void initialise(bool consent) override;
    void load_interstitial(int placement) override;
    void load_rewarded(int placement) override;
    bool is_interstitial_ready(int placement) override;
    bool is_rewarded_ready(int placement) override;
    void show_interstitial(int placement) override;
    void show_rewarded(int placement) override;
    BannerView create_banner_view() override;
    void show_banner(BannerView view, int placement) override;
    void hide_banner(BannerView view) override;
    // Hides every banner; full-screen ads are only ever closed by the player.
    void hide_all_ads() override;

    AdSubscription subscribe_initialised(InitialisedHandler handler) override;
    AdSubscription subscribe_interstitial_failed_to_load(PlacementHandler handler) override;
    AdSubscription subscribe_interstitial_closed(PlacementHandler handler) override;
    AdSubscription subscribe_rewarded_video_completed(PlacementHandler handler) override;
    void unsubscribe(AdSubscription subscription) override;

    // Completes the loads that are due, ends a rewarded countdown that ran out, then delivers the
    // events queued so far. Events that handlers cause wait for the next pump.
    void pump() override;

    // Reported by the frontend or the runner.
    void close_interstitial();  // the player closed the interstitial
    void complete_rewarded();   // the rewarded countdown reached its end

    // What the frontend draws.
    std::optional<int> interstitial_showing() const { return interstitial_showing_; }
    std::optional<int> rewarded_showing() const { return rewarded_showing_; }
    double rewarded_seconds_left() const;
    // Visible banner views by id, with the placement each is shown at.
    const std::map<uint32_t, int>& visible_banners() const { return visible_banners_; }

    bool initialised() const { return initialised_; }
    bool consent() const { return consent_; }
    std::size_t subscription_count(AdEventKind kind) const;

    // The record, oldest first; at most kMaxRecords are kept.
    const std::deque<AdCall>& calls() const { return calls_; }
    std::vector<std::string> call_texts() const;
    nlohmann::ordered_json to_json() const;
    void clear_calls() { calls_.clear(); }

    static constexpr std::size_t kMaxRecords = 10000;

  private:
    struct PendingLoad {
        double due;
        bool rewarded;
        int placement;
    };
    struct QueuedEvent {
        AdEventKind kind;
        int placement;
    };
    struct Subscription {
        uint64_t id;
        AdEventKind kind;
        PlacementHandler handler;
    };

    AdCall& record(std::string name, std::optional<int> placement = std::nullopt);
    AdSubscription add_subscription(AdEventKind kind, PlacementHandler handler);
    void request_load(bool rewarded, int placement);
    void complete_load(const PendingLoad& load);
    bool draw_fill();
    void end_rewarded();
    void deliver(const QueuedEvent& event);

    LocalAdConfig config_;
    Log& log_;
    RealClock clock_;
    std::mt19937_64 fill_random_;

    bool initialised_ = false;
    bool consent_ = false;
    std::vector<PendingLoad> loads_;
    bool interstitial_loading_ = false;
    bool rewarded_loading_ = false;
    bool interstitial_ready_ = false;
    bool rewarded_ready_ = false;
    std::optional<int> interstitial_showing_;
    std::optional<int> rewarded_showing_;
    double rewarded_end_ = 0;
    std::map<uint32_t, int> visible_banners_;
    uint32_t next_view_ = 1;

    std::vector<QueuedEvent> events_;
    std::vector<Subscription> subscriptions_;
    uint64_t next_subscription_ = 1;
    std::deque<AdCall> calls_;
};

}  // namespace platform
