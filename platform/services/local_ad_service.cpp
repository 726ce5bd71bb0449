/*
 * Simulates an ad network with flags, a clock and two queues. A load request waits in loads_ until
 * its due time, when pump() draws whether it fills and sets the ready flag; showing an ad uses
 * that flag up. Outcomes that handlers hear about go into events_ and are delivered only from
 * pump(), so no handler runs inside the call that caused it. Without regular pumping, loads never
 * complete and a rewarded video never runs out. Calls are recorded even when they change nothing.
 */
#include "platform/services/local_ad_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// A bad setting is reported once and replaced, so the service still runs.
double checked_seconds(double value, double fallback, std::string_view what, Log& log) {
    // Zero is allowed and makes a load due at the very next pump. isfinite() is what stops
    // infinity, which would pass the second test and never come due.
    if (std::isfinite(value) && value >= 0) return value;
    log.error(
        fmt::format("ads: [config] {} must be a non-negative number of seconds, not {}; using {}",
                    what, value, fallback));
    return fallback;
}

}  // namespace

LocalAdService::LocalAdService(LocalAdConfig config, Log& log, RealClock clock)
    : config_(config), log_(log), clock_(std::move(clock)), fill_random_(config.seed) {
    const LocalAdConfig defaults;
    config_.load_delay =
        checked_seconds(config_.load_delay, defaults.load_delay, "load delay", log_);
    config_.rewarded_seconds = checked_seconds(config_.rewarded_seconds, defaults.rewarded_seconds,
                                               "rewarded video length", log_);
    // Written as a negated range so that NaN, for which both comparisons are false, is replaced as
    // well.
    if (!(config_.fill_ratio >= 0 && config_.fill_ratio <= 1)) {
        log_.error(fmt::format("ads: [config] fill ratio must be between 0 and 1, not {}; using {}",
                               config_.fill_ratio, defaults.fill_ratio));
        config_.fill_ratio = defaults.fill_ratio;
    }
}

// Drops the oldest entry once the record is full, then returns the new one so the caller can fill
// in fields such as consent, view or result. Adding to a deque's end leaves references to its
// other elements valid, so this one lasts until its entry is dropped or cleared.
AdCall& LocalAdService::record(std::string name, std::optional<int> placement) {
    if (calls_.size() == kMaxRecords) calls_.pop_front();
    AdCall& call = calls_.emplace_back();
    call.time = clock_();
    call.name = std::move(name);
    call.placement = placement;
    return call;
}

void LocalAdService::initialise(bool consent) {
    record("initialise").consent = consent;
    // Starting again only changes the consent: the service is ready already.
    consent_ = consent;
    if (initialised_) return;
    initialised_ = true;
    // Only queued here, so a handler that subscribes after this call but before the next pump is
    // still told. The placement 0 is a filler that deliver() leaves out of the record.
    events_.push_back({AdEventKind::Initialised, 0});
}

void LocalAdService::load_interstitial(int placement) {
    record("load_interstitial", placement);
    request_load(false, placement);
}

void LocalAdService::load_rewarded(int placement) {
    record("load_rewarded", placement);
    request_load(true, placement);
}

// The inventory holds one ad of each kind: a request while one is loaded or loading changes
// nothing.
void LocalAdService::request_load(bool rewarded, int placement) {
    bool& loading = rewarded ? rewarded_loading_ : interstitial_loading_;
    const bool ready = rewarded ? rewarded_ready_ : interstitial_ready_;
    // A repeated request is dropped together with its placement: after loads for placements 3 and
    // 5 in a row, the single outcome is reported for 3.
    if (loading || ready) return;
    loading = true;
    loads_.push_back({clock_() + config_.load_delay, rewarded, placement});
}

bool LocalAdService::is_interstitial_ready(int placement) {
    record("is_interstitial_ready", placement).result = interstitial_ready_;
    return interstitial_ready_;
}

bool LocalAdService::is_rewarded_ready(int placement) {
    record("is_rewarded_ready", placement).result = rewarded_ready_;
    return rewarded_ready_;
}

void LocalAdService::show_interstitial(int placement) {
    record("show_interstitial", placement);
    // Only one full-screen ad shows at a time, of either kind; a call that comes too early or
    // during another ad is recorded and otherwise ignored. Clearing the ready flag at once lets
    // the next interstitial load while this one is on screen.
    if (!interstitial_ready_ || interstitial_showing_ || rewarded_showing_) return;
    interstitial_ready_ = false;
    interstitial_showing_ = placement;
}

void LocalAdService::show_rewarded(int placement) {
    record("show_rewarded", placement);
    if (!rewarded_ready_ || interstitial_showing_ || rewarded_showing_) return;
    rewarded_ready_ = false;
    rewarded_showing_ = placement;
    // The end is fixed when the video starts, so the length does not depend on how often pump()
    // runs.
    rewarded_end_ = clock_() + config_.rewarded_seconds;
}

BannerView LocalAdService::create_banner_view() {
    const BannerView view{next_view_++};
    record("create_banner_view").view = view.id;
    return view;
}

void LocalAdService::show_banner(BannerView view, int placement) {
    record("show_banner", placement).view = view.id;
    // Ids are handed out upwards from 1, so with next_view_ at 3 the views 1 and 2 exist and 3 is
    // refused.
    if (!view || view.id >= next_view_) {
        log_.error(fmt::format("ads: [banner {}] show_banner: no such banner view", view.id));
        return;
    }
    // Showing a view that is already visible just moves it to the new placement.
    visible_banners_[view.id] = placement;
}

void LocalAdService::hide_banner(BannerView view) {
    record("hide_banner").view = view.id;
    if (!view || view.id >= next_view_) {
        log_.error(fmt::format("ads: [banner {}] hide_banner: no such banner view", view.id));
        return;
    }
    visible_banners_.erase(view.id);
}

void LocalAdService::hide_all_ads() {
    record("hide_all_ads");
    visible_banners_.clear();
}

AdSubscription LocalAdService::add_subscription(AdEventKind kind, PlacementHandler handler) {
    const AdSubscription subscription{next_subscription_++};
    subscriptions_.push_back({subscription.id, kind, std::move(handler)});
    return subscription;
}

AdSubscription LocalAdService::subscribe_initialised(InitialisedHandler handler) {
    // The handler takes no placement, so it is wrapped in one that ignores it; that lets all kinds
    // share one subscription list.
    return add_subscription(AdEventKind::Initialised,
                            [handler = std::move(handler)](int) { handler(); });
}

AdSubscription LocalAdService::subscribe_interstitial_failed_to_load(PlacementHandler handler) {
    return add_subscription(AdEventKind::InterstitialFailedToLoad, std::move(handler));
}

AdSubscription LocalAdService::subscribe_interstitial_closed(PlacementHandler handler) {
    return add_subscription(AdEventKind::InterstitialClosed, std::move(handler));
}

AdSubscription LocalAdService::subscribe_rewarded_video_completed(PlacementHandler handler) {
    return add_subscription(AdEventKind::RewardedVideoCompleted, std::move(handler));
}

void LocalAdService::unsubscribe(AdSubscription subscription) {
    // Ids are unique, so at most one entry goes; an id that is unknown or already removed changes
    // nothing.
    std::erase_if(subscriptions_, [&](const Subscription& s) { return s.id == subscription.id; });
}

std::size_t LocalAdService::subscription_count(AdEventKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(subscriptions_.begin(), subscriptions_.end(),
                      [&](const Subscription& s) { return s.kind == kind; }));
}

void LocalAdService::close_interstitial() {
    // Recorded before the reset so that the entry carries the placement; with nothing showing, the
    // entry has none and no event follows.
    record("close_interstitial", interstitial_showing_);
    if (!interstitial_showing_) return;
    events_.push_back({AdEventKind::InterstitialClosed, *interstitial_showing_});
    interstitial_showing_.reset();
}

void LocalAdService::complete_rewarded() {
    record("complete_rewarded", rewarded_showing_);
    end_rewarded();
}

// Shared by complete_rewarded() and the timer in pump(). Resetting the placement makes a second
// call do nothing, so a video yields one completion event even if both report its end. A video
// ended by the timer leaves no "complete_rewarded" entry, only the event's.
void LocalAdService::end_rewarded() {
    if (!rewarded_showing_) return;
    events_.push_back({AdEventKind::RewardedVideoCompleted, *rewarded_showing_});
    rewarded_showing_.reset();
}

double LocalAdService::rewarded_seconds_left() const {
    // Clamped because the clock may pass the end before the next pump closes the video.
    return rewarded_showing_ ? std::max(0.0, rewarded_end_ - clock_()) : 0.0;
}

// Decides one load. Only the Ratio case uses up a random number. The draw is below 1 and compared
// with a strict less-than, so a ratio of 1 fills every load and 0 fills none; at 0.5, a draw of
// 0.49 fills and 0.5 does not.
bool LocalAdService::draw_fill() {
    switch (config_.fill) {
        case AdFill::Always:
            return true;
        case AdFill::Never:
            return false;
        case AdFill::Ratio:
            // 53 random bits as a double in [0, 1): the same on every standard library, unlike
            // uniform_real_distribution.
            return static_cast<double>(fill_random_() >> 11) * 0x1.0p-53 < config_.fill_ratio;
    }
    return false;
}

// Loading ends whatever the outcome, so after a no-fill the game can ask again. An unfilled
// interstitial also queues an event, while an unfilled rewarded video shows only in the record and
// through is_rewarded_ready().
void LocalAdService::complete_load(const PendingLoad& load) {
    const bool filled = draw_fill();
    if (load.rewarded) {
        rewarded_loading_ = false;
        rewarded_ready_ = filled;
        record(filled ? "rewarded_loaded" : "rewarded_no_fill", load.placement);
    } else {
        interstitial_loading_ = false;
        interstitial_ready_ = filled;
        record(filled ? "interstitial_loaded" : "interstitial_no_fill", load.placement);
        if (!filled) events_.push_back({AdEventKind::InterstitialFailedToLoad, load.placement});
    }
}

void LocalAdService::deliver(const QueuedEvent& event) {
    record(fmt::format("event:{}", ad_event_name(event.kind)),
           event.kind == AdEventKind::Initialised ? std::nullopt
                                                  : std::optional<int>(event.placement));
    // The ids are fixed before the first handler runs: one subscribed during delivery does not get
    // this event, and one removed before its turn is skipped below. Iterators would not do, since
    // a new subscription can reallocate the list.
    std::vector<uint64_t> ids;
    for (const auto& s : subscriptions_)
        if (s.kind == event.kind) ids.push_back(s.id);
    // A handler may subscribe or unsubscribe: each one is looked up again, and called through a
    // copy so that removing itself does not destroy it mid-call.
    for (uint64_t id : ids) {
        auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                               [&](const Subscription& s) { return s.id == id; });
        if (it == subscriptions_.end()) continue;
        PlacementHandler handler = it->handler;
        handler(event.placement);
    }
}

// The order matters: loads and the countdown come first, so the events they queue go out in this
// same pump. With a delay of 1 second, a load asked for at 10.0 is left alone at 10.9 and
// completes in the first pump at 11.0 or later.
void LocalAdService::pump() {
    const double now = clock_();
    // Loads share one delay, so those due are already in request order.
    std::vector<PendingLoad> due;
    std::erase_if(loads_, [&](const PendingLoad& l) {
        if (l.due > now) return false;
        due.push_back(l);
        return true;
    });
    for (const auto& load : due) complete_load(load);

    if (rewarded_showing_ && now >= rewarded_end_) end_rewarded();

    std::vector<QueuedEvent> events;
    // The swap leaves events_ empty for whatever handlers queue; pushing onto the vector being
    // walked would invalidate the loop.
    events.swap(events_);
    for (const auto& event : events) deliver(event);
}

std::vector<std::string> LocalAdService::call_texts() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const auto& call : calls_) out.push_back(call.text());
    return out;
}

nlohmann::ordered_json LocalAdService::to_json() const {
    auto out = nlohmann::ordered_json::array();
    for (const auto& call : calls_) out.push_back(call.to_json());
    return out;
}

}  // namespace platform
