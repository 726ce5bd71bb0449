/*
 * Runs the local ad service on a clock the tests set by hand and checks its fills, events, banners
 * and call record. Calls such as load, show and close only queue their effects on events: pump()
 * is where due loads finish, the rewarded countdown advances and handlers run. The fixture's
 * handlers turn events into short texts in one journal, so a test compares both what arrived and
 * in which order. The clock therefore has to move before pump() is called, and events are checked
 * after it. Services made in the same test share the clock, the log and the journal.
 */
#include "platform/services/local_ad_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"

namespace {

using platform::AdEventKind;
using platform::AdFill;
using platform::BannerView;
using platform::LocalAdConfig;
using platform::LocalAdService;

// Placement numbers handed to the service. They come back inside event texts, so a failed load for
// 27 is journalled as "failed 27" and closing an ad shown for 5 as "closed 5".
constexpr int kDefault = 27;
constexpr int kMainMenu = 1;
constexpr int kOnSuccess = 4;
constexpr int kOnFailure = 5;
constexpr int kOnReward = 15;

// A service on a hand-driven clock with a journal of every event its handlers receive.
class AdServiceTest : public ::testing::Test {
  protected:
    // The clock and the handlers capture the fixture, so a service must not outlive the test that
    // made it. Four handlers are already attached on return, which matters to a test that counts
    // subscriptions or adds a handler of its own.
    std::unique_ptr<LocalAdService> make(LocalAdConfig config = {}) {
        auto ads = std::make_unique<LocalAdService>(config, log, [this] { return now; });
        ads->subscribe_initialised([this] { events.push_back("initialised"); });
        ads->subscribe_interstitial_failed_to_load(
            [this](int p) { events.push_back("failed " + std::to_string(p)); });
        ads->subscribe_interstitial_closed(
            [this](int p) { events.push_back("closed " + std::to_string(p)); });
        ads->subscribe_rewarded_video_completed(
            [this](int p) { events.push_back("rewarded " + std::to_string(p)); });
        return ads;
    }
    // Sets the clock first so that the pump sees the new time. It pumps once, so whatever a
    // handler causes during that pump is still waiting at the next call.
    void at(LocalAdService& ads, double t) {
        now = t;
        ads.pump();
    }

    platform::Log log;
    // Seconds. The service reads this through the lambda given to it, so tests may also set it
    // back to 0 before running a new service.
    double now = 0;
    std::vector<std::string> events;
};

// The end of the delay is inclusive: with 2.0 s the load is still pending in a pump at 1.9 and
// finished in a pump at exactly 2.0.
TEST_F(AdServiceTest, LoadIsReadyOnlyOnceItsDelayHasPassedInAPump) {
    auto ads = make({.load_delay = 2.0});
    ads->load_interstitial(kDefault);
    ads->load_rewarded(kDefault);
    EXPECT_FALSE(ads->is_interstitial_ready(kDefault));
    at(*ads, 1.9);
    EXPECT_FALSE(ads->is_interstitial_ready(kDefault));
    EXPECT_FALSE(ads->is_rewarded_ready(kOnReward));
    now = 2.0;  // due, but nothing completes outside pump()
    EXPECT_FALSE(ads->is_interstitial_ready(kDefault));
    ads->pump();
    // House ads serve every placement: loaded for Default, ready for the others too.
    EXPECT_TRUE(ads->is_interstitial_ready(kOnSuccess));
    EXPECT_TRUE(ads->is_rewarded_ready(kOnReward));
}

TEST_F(AdServiceTest, ZeroDelayStillWaitsForTheNextPump) {
    auto ads = make({.load_delay = 0});
    ads->load_interstitial(kDefault);
    EXPECT_FALSE(ads->is_interstitial_ready(kDefault));
    ads->pump();
    EXPECT_TRUE(ads->is_interstitial_ready(kDefault));
}

TEST_F(AdServiceTest, NeverFillFailsEachLoadWithItsPlacementAndAlwaysFillNever) {
    auto never = make({.load_delay = 1.0, .fill = AdFill::Never});
    never->load_interstitial(kDefault);
    never->load_rewarded(kDefault);
    at(*never, 1.0);
    EXPECT_FALSE(never->is_interstitial_ready(kDefault));
    EXPECT_FALSE(never->is_rewarded_ready(kOnReward));
    EXPECT_EQ(events,
              std::vector<std::string>{"failed 27"});  // rewarded videos have no failure event

    // The first service wrote into the same journal, so its failure has to go before failures are
    // counted for the second.
    events.clear();
    auto always = make({.load_delay = 1.0, .fill = AdFill::Always});
    for (int i = 0; i < 5; ++i) {
        always->load_interstitial(kDefault);
        // The clock stands at 1.0 from the first half, so the five loads come due at 2.0, 3.0,
        // 4.0, 5.0 and 6.0.
        at(*always, now + 1.0);
        EXPECT_TRUE(always->is_interstitial_ready(kDefault));
        // Showing uses up the loaded ad, so the next round's ready result can only come from that
        // round's own load.
        always->show_interstitial(kMainMenu);
        always->close_interstitial();
    }
    // One more pump without moving the clock delivers what the last round left queued, so the
    // count below covers all five loads.
    at(*always, now);
    EXPECT_EQ(std::count(events.begin(), events.end(), "failed 27"), 0);
}

// The fills of `loads` successive interstitial loads, as a string of 1 and 0.
std::string fills(LocalAdService& ads, double& now, int loads) {
    std::string out;
    for (int i = 0; i < loads; ++i) {
        ads.load_interstitial(kDefault);
        now += 1.0;
        ads.pump();
        const bool ready = ads.is_interstitial_ready(kDefault);
        out += ready ? '1' : '0';
        if (ready) {
            ads.show_interstitial(kDefault);
            ads.close_interstitial();
        }
    }
    return out;
}

TEST_F(AdServiceTest, RatioFillIsDeterministicForASeed) {
    const LocalAdConfig config{
        .load_delay = 1.0, .fill = AdFill::Ratio, .fill_ratio = 0.5, .seed = 42};
    auto first = make(config);
    now = 0;
    const std::string a = fills(*first, now, 64);
    auto second = make(config);
    // Starting again from 0 gives both services the same times, so equal strings show that the
    // same configuration repeats the same fills.
    now = 0;
    EXPECT_EQ(fills(*second, now, 64), a);
    // A string of one repeated digit would also pass the comparison above, so both digits must
    // occur for the ratio of 0.5 to mean anything.
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a.find('0'), std::string::npos);

    LocalAdConfig other_seed = config;
    other_seed.seed = 43;
    auto third = make(other_seed);
    now = 0;
    // With the time and the ratio unchanged, the seed is the one input that differs.
    EXPECT_NE(fills(*third, now, 64), a);

    LocalAdConfig none = config;
    // The two ends of the range leave nothing to chance: a ratio of 0 gives sixteen misses and a
    // ratio of 1 sixteen fills, under the same seed. The clock simply runs on here, since only the
    // time between load and pump matters.
    none.fill_ratio = 0;
    auto zero = make(none);
    EXPECT_EQ(fills(*zero, now, 16), std::string(16, '0'));
    LocalAdConfig all = config;
    all.fill_ratio = 1;
    auto one = make(all);
    EXPECT_EQ(fills(*one, now, 16), std::string(16, '1'));
}

TEST_F(AdServiceTest, EventsArriveOnlyInPumpInTheOrderTheyHappened) {
    auto ads = make({.load_delay = 0, .rewarded_seconds = 3});
    ads->initialise(true);
    ads->load_interstitial(kDefault);
    ads->load_rewarded(kDefault);
    EXPECT_TRUE(events.empty());
    at(*ads, 0);
    // Both loads finish in this pump as well, but a successful load has no entry in the journal,
    // so the start-up event stands alone.
    EXPECT_EQ(events, std::vector<std::string>{"initialised"});

    ads->show_rewarded(kOnReward);
    // Ends the video without waiting for its 3 seconds, which is why the clock can stay at 0 for
    // the whole test.
    ads->complete_rewarded();
    ads->show_interstitial(kOnFailure);
    ads->close_interstitial();
    EXPECT_EQ(events.size(), 1u);
    at(*ads, 0);
    // The reward comes first because the video was completed before the interstitial was closed,
    // whatever the order of the loads.
    EXPECT_EQ(events, (std::vector<std::string>{"initialised", "rewarded 15", "closed 5"}));
}

TEST_F(AdServiceTest, EventsCausedByAHandlerWaitForTheNextPump) {
    // A handler that reloads at once against a service that never fills must not spin in one pump.
    auto ads = make({.load_delay = 0, .fill = AdFill::Never});
    // Runs beside the journal handler that make() attached. With no delay the new load is due at
    // once, yet the first pump reports one failure and leaves the reload for the second pump,
    // which reports the next.
    ads->subscribe_interstitial_failed_to_load([&](int) { ads->load_interstitial(kDefault); });
    ads->load_interstitial(kDefault);
    at(*ads, 0);
    EXPECT_EQ(events, std::vector<std::string>{"failed 27"});
    at(*ads, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"failed 27", "failed 27"}));
}

TEST_F(AdServiceTest, UnsubscribeThenSubscribeLeavesOneHandler) {
    // Built directly because make() attaches a rewarded handler of its own, which would turn the
    // expected count of 1 into 2.
    LocalAdService ads({.load_delay = 0}, log, [this] { return now; });
    int calls = 0;
    auto token = ads.subscribe_rewarded_video_completed([&](int) { ++calls; });
    for (int i = 0; i < 3; ++i) {
        ads.unsubscribe(token);
        // The token must be replaced each time, or the next round would try to remove a
        // subscription that is already gone. Four subscriptions less three removals leave one, so
        // a single completed video raises the counter to 1.
        token = ads.subscribe_rewarded_video_completed([&](int) { ++calls; });
    }
    ads.unsubscribe({});  // no subscription: ignored
    EXPECT_EQ(ads.subscription_count(AdEventKind::RewardedVideoCompleted), 1u);
    ads.load_rewarded(kDefault);
    ads.pump();
    ads.show_rewarded(kOnReward);
    ads.complete_rewarded();
    ads.pump();
    EXPECT_EQ(calls, 1);
}

TEST_F(AdServiceTest, AHandlerRemovedByAnEarlierHandlerOfTheSameEventIsNotCalled) {
    LocalAdService ads({.load_delay = 0}, log, [this] { return now; });
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference, and filled in afterwards.
    // By the time pump() runs that handler, it names the second subscription.
    platform::AdSubscription second;
    ads.subscribe_initialised([&] {
        calls.push_back("first");
        // Removes a handler whose turn in the same delivery is still to come. The service has to
        // notice this while it is going through the handlers, not only at the next event.
        ads.unsubscribe(second);
    });
    second = ads.subscribe_initialised([&] { calls.push_back("second"); });
    ads.initialise(false);
    ads.pump();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(AdServiceTest, InitialiseRecordsConsentAndAnnouncesItselfOnceAndAgainChangesOnlyTheConsent) {
    auto ads = make();
    ads->initialise(false);
    ads->initialise(true);
    at(*ads, 0);
    EXPECT_EQ(events, std::vector<std::string>{"initialised"});
    EXPECT_TRUE(ads->initialised());
    EXPECT_TRUE(ads->consent());
    // Both calls are recorded although only one event results. The event is entered when pump()
    // delivers it, so it comes after the second call.
    EXPECT_EQ(ads->call_texts(),
              (std::vector<std::string>{"initialise consent=false", "initialise consent=true",
                                        "event:initialised"}));
}

TEST_F(AdServiceTest, BannerShowAndHideSequencesAreRecordedAndShown) {
    auto ads = make();
    const BannerView first = ads->create_banner_view();
    ads->show_banner(first, kMainMenu);
    // The map goes from view id to placement. Ids count up from 1 and are not reused after a hide,
    // so the second view below gets 2.
    EXPECT_EQ(ads->visible_banners(), (std::map<uint32_t, int>{{first.id, kMainMenu}}));
    // Replacing the banner, as the facade does: hide the held view, create and show a new one.
    ads->hide_banner(first);
    const BannerView second = ads->create_banner_view();
    ads->show_banner(second, kOnSuccess);
    EXPECT_NE(first, second);
    EXPECT_EQ(ads->visible_banners(), (std::map<uint32_t, int>{{second.id, kOnSuccess}}));
    ads->hide_banner(second);
    ads->hide_banner(second);  // hiding a hidden view again is harmless
    EXPECT_TRUE(ads->visible_banners().empty());
    // The repeated hide is recorded like any other call, though it changes nothing and logs no
    // error.
    EXPECT_EQ(ads->call_texts(),
              (std::vector<std::string>{
                  "create_banner_view view=1", "show_banner view=1 placement=1",
                  "hide_banner view=1", "create_banner_view view=2",
                  "show_banner view=2 placement=4", "hide_banner view=2", "hide_banner view=2"}));
    EXPECT_TRUE(log.lines(platform::LogLevel::Error).empty());
}

// Two views can be visible at the same time, each with its own placement, and one call clears
// both.
TEST_F(AdServiceTest, HideAllAdsHidesEveryBanner) {
    auto ads = make();
    ads->show_banner(ads->create_banner_view(), kMainMenu);
    ads->show_banner(ads->create_banner_view(), kOnFailure);
    EXPECT_EQ(ads->visible_banners().size(), 2u);
    ads->hide_all_ads();
    EXPECT_TRUE(ads->visible_banners().empty());
}

TEST_F(AdServiceTest, ABannerViewTheServiceNeverMadeIsAnErrorAndShowsNothing) {
    auto ads = make();
    // A default view has id 0, which the service never hands out because its ids start at 1. It is
    // refused in the same way as the unknown id 7.
    ads->show_banner(BannerView{}, kMainMenu);
    ads->show_banner(BannerView{7}, kMainMenu);
    ads->hide_banner(BannerView{7});
    EXPECT_TRUE(ads->visible_banners().empty());
    EXPECT_EQ(log.lines(platform::LogLevel::Error),
              (std::vector<std::string>{"ads: [banner 0] show_banner: no such banner view",
                                        "ads: [banner 7] show_banner: no such banner view",
                                        "ads: [banner 7] hide_banner: no such banner view"}));
}

TEST_F(AdServiceTest, InterstitialShowsUntilThePlayerClosesItThenReportsItsPlacement) {
    auto ads = make({.load_delay = 0});
    ads->show_interstitial(kOnSuccess);  // nothing loaded: nothing shown
    EXPECT_FALSE(ads->interstitial_showing());
    ads->load_interstitial(kDefault);
    at(*ads, 0);
    ads->show_interstitial(kOnSuccess);
    EXPECT_EQ(ads->interstitial_showing(), kOnSuccess);
    EXPECT_FALSE(ads->is_interstitial_ready(kOnSuccess));  // the shown ad is used up
    at(*ads, 30);
    EXPECT_EQ(ads->interstitial_showing(), kOnSuccess);  // stays until closed
    EXPECT_TRUE(events.empty());
    ads->close_interstitial();
    EXPECT_FALSE(ads->interstitial_showing());
    at(*ads, 30);
    // The event carries 4, the placement the ad was shown for, not 27, the one it was loaded for.
    EXPECT_EQ(events, std::vector<std::string>{"closed 4"});
    ads->close_interstitial();  // nothing showing: no second event
    at(*ads, 31);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(AdServiceTest, RewardedCountdownCompletesByItselfAsRealTimePasses) {
    auto ads = make({.load_delay = 0, .rewarded_seconds = 5});
    ads->load_rewarded(kDefault);
    at(*ads, 10);
    ads->show_rewarded(kOnReward);
    EXPECT_EQ(ads->rewarded_showing(), kOnReward);
    // The countdown starts from the time of showing, 10, so 5 seconds leave 2 at time 13 and run
    // out at 15. That pump both ends the video and delivers its reward.
    EXPECT_DOUBLE_EQ(ads->rewarded_seconds_left(), 5);
    at(*ads, 13);
    EXPECT_DOUBLE_EQ(ads->rewarded_seconds_left(), 2);
    EXPECT_TRUE(events.empty());
    at(*ads, 15);
    EXPECT_EQ(events, std::vector<std::string>{"rewarded 15"});
    EXPECT_FALSE(ads->rewarded_showing());
    EXPECT_EQ(ads->rewarded_seconds_left(), 0);
    EXPECT_FALSE(ads->is_rewarded_ready(kOnReward));
}

TEST_F(AdServiceTest, RecordIsWrittenAsJsonWithTimesAndOnlyThePartsEachCallHas) {
    auto ads = make({.load_delay = 0.5});
    ads->initialise(true);
    ads->load_interstitial(kDefault);
    now = 0.5;
    ads->pump();
    // Called for the entry it leaves in the record; the answer itself is checked as "result"
    // below.
    ads->is_interstitial_ready(kOnFailure);
    // Entries carry the time at which they were made, so the start-up event shows 0.5, when it was
    // delivered, and not 0.0, when it was asked for. The finished load stands before it because a
    // pump completes due loads before it hands out events.
    EXPECT_EQ(ads->to_json().dump(),
              R"([{"time":0.0,"name":"initialise","consent":true},)"
              R"({"time":0.0,"name":"load_interstitial","placement":27},)"
              R"({"time":0.5,"name":"interstitial_loaded","placement":27},)"
              R"({"time":0.5,"name":"event:initialised"},)"
              R"({"time":0.5,"name":"is_interstitial_ready","placement":5,"result":true}])");
}

TEST_F(AdServiceTest, BadSettingsAreReportedAndReplaced) {
    auto ads =
        make({.load_delay = -1, .fill = AdFill::Ratio, .fill_ratio = 2, .rewarded_seconds = 0});
    // The whole list is compared, so these two messages are the only ones: the rewarded time of 0
    // draws none.
    EXPECT_EQ(
        log.lines(platform::LogLevel::Error),
        (std::vector<std::string>{
            "ads: [config] load delay must be a non-negative number of seconds, not -1; using 1",
            "ads: [config] fill ratio must be between 0 and 1, not 2; using 0.5"}));
    ads->load_interstitial(kDefault);
    at(*ads, 0.5);
    EXPECT_FALSE(ads->is_interstitial_ready(kDefault));  // the default delay of 1 s applies
}

}  // namespace
