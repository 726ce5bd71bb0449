#include "services/ads_manager.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/saved_state.h"
#include "platform/engine_services.h"
#include "platform/prefs/preferences.h"
#include "services/call_ads.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using platform::GameObject;
using testing_support::TestWorld;

// Keeps the calls in recorded order, so a comparison checks sequence as well as content. Only a
// match at position 0 counts: "load_" takes in both "load_interstitial ..." and "load_rewarded
// ...". A call that matches two of the names is listed twice, so names passed together should not
// be prefixes of each other.
std::vector<std::string> with_prefix(const std::vector<std::string>& calls, std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const auto& c : calls)
        for (const char* n : names)
            if (c.rfind(n, 0) == 0) out.push_back(c);
    return out;
}

struct AdsManagerTest : ::testing::Test {
    explicit AdsManagerTest(platform::WorldConfig config = {}) : world(std::move(config)) {
        services().use_local_ads({.load_delay = 0.5});
    }
    platform::Services& services() { return world.system<platform::Services>(); }
    // Asks for the service on every use and keeps no reference, because some tests call
    // use_local_ads again with other settings halfway through.
    platform::LocalAdService& ads() { return *services().local_ads(); }
    std::vector<std::string> calls(std::initializer_list<const char*> names) {
        return with_prefix(ads().call_texts(), names);
    }
    AdsManager& make_facade(const char* name = "AdsManager") {
        return world.create_object(name).add_component<AdsManager>();
    }

    TestWorld world;
};

TEST_F(AdsManagerTest, TheFirstFacadeStaysAcrossSceneLoadsAndLaterCopiesRemoveThemselves) {
    for (const char* scene : {"A", "B"})
        world.scenes.add(scene, [scene](platform::Scene& s) {
            s.create_object(std::string("ads-") + scene).add_component<AdsManager>();
        });
    world.load_scene("A");
    world.step();
    AdsManager* first = AdsManager::Instance.get();
    ASSERT_NE(first, nullptr);
    // Scene B is loaded three times, and each load creates a fresh "ads-B" copy beside the
    // surviving facade. The two frames after a load give that copy time to start and be gone
    // before the checks.
    for (int load = 0; load < 3; ++load) {
        world.load_scene("B");
        world.step(2);
    }
    EXPECT_EQ(AdsManager::Instance.get(), first);
    // A copy that removes itself subscribes nothing: each event still has the first one's handler.
    for (auto kind :
         {platform::AdEventKind::Initialised, platform::AdEventKind::InterstitialFailedToLoad,
          platform::AdEventKind::InterstitialClosed})
        EXPECT_EQ(ads().subscription_count(kind), 1u);
    std::vector<AdsManager*> all;
    world.find_objects_of_type(all);
    EXPECT_EQ(all, std::vector<AdsManager*>{first});
    EXPECT_EQ(world.find("ads-B"), nullptr);
}

TEST_F(AdsManagerTest, InitialisesThenPreloadsOneInterstitialAndOneRewardedForDefault) {
    make_facade();
    // Three frames at 60 a second are about 0.05 s, well short of the 0.5 s load delay, so the
    // list holds the first requests and no reaction to their results.
    world.step(3);
    EXPECT_EQ(calls({"initialise", "load_"}),
              (std::vector<std::string>{"initialise consent=false", "load_interstitial placement=27",
                                        "load_rewarded placement=27"}));
}

TEST_F(AdsManagerTest, ConsentReachesTheServiceAsThePlayerAnswered) {
    for (int answer : {0, 1, 2}) {
        TestWorld w;
        // The answer has to be stored before the facade starts, since that is when it passes
        // consent on. The value 2 shows that consent means exactly 1, not just any nonzero number.
        w.prefs().set_int(keys::kSetConsent, answer);
        w.create_object("AdsManager").add_component<AdsManager>();
        w.step();
        EXPECT_EQ(w.system<platform::Services>().local_ads()->consent(), answer == 1) << "setConsent " << answer;
    }
}

TEST_F(AdsManagerTest, BannerReplaceAndHideSequences) {
    auto& facade = make_facade();
    world.step();
    ads().clear_calls();
    facade.SHOW_BANNER(AdPlacement::MainMenu);
    facade.SHOW_BANNER(AdPlacement::OnPause);
    facade.HIDE_BANNER();
    facade.SHOW_BANNER(AdPlacement::OnSuccess);
    // A view is not reused: the second show hides view 1 and creates view 2. HIDE_BANNER hides
    // view 2 but the facade still holds it, so the third show hides it once more before creating
    // view 3. That is why "hide_banner view=2" stands twice in a row.
    EXPECT_EQ(calls({"create_banner", "show_banner", "hide_banner"}),
              (std::vector<std::string>{"create_banner_view view=1", "show_banner view=1 placement=1",
                                        "hide_banner view=1", "create_banner_view view=2",
                                        "show_banner view=2 placement=6", "hide_banner view=2",
                                        "hide_banner view=2", "create_banner_view view=3",
                                        "show_banner view=3 placement=4"}));
    EXPECT_EQ(ads().visible_banners().size(), 1u);
}

TEST_F(AdsManagerTest, InterstitialShowsOnlyWhenReady) {
    auto& facade = make_facade();
    // No frame has run since the facade was created, so nothing is loaded and the request is
    // dropped. After a second the 0.5 s load is done and the same call succeeds; the service then
    // reports 8, the placement passed to the show, although the preload was asked for with 27.
    facade.SHOW_INTERTITIAL(AdPlacement::Gameplay);
    EXPECT_FALSE(ads().interstitial_showing());
    world.step_seconds(1);
    facade.SHOW_INTERTITIAL(AdPlacement::Gameplay);
    EXPECT_EQ(ads().interstitial_showing(), 8);
}

TEST_F(AdsManagerTest, AClosedInterstitialIsRefilledAtOnce) {
    auto& facade = make_facade();
    world.step_seconds(1);
    facade.SHOW_INTERTITIAL(AdPlacement::OnSuccess);
    ads().clear_calls();
    ads().close_interstitial();
    // One frame is enough for the refill because a close leaves no failures to wait for, and
    // refill_delay(0) is 0.
    world.step();
    EXPECT_EQ(calls({"load_interstitial"}), std::vector<std::string>{"load_interstitial placement=27"});
}

TEST_F(AdsManagerTest, FailedLoadsBackOffDoublingUpTo64SecondsAndACloseResetsIt) {
    constexpr uint64_t kSeed = 2;
    // The delay is 2 to the power of the failure count, except that no failures mean no wait, and
    // it stops growing at 64. The count of 40 checks that the cap holds where plain doubling would
    // no longer fit a 32-bit integer.
    EXPECT_EQ(AdsManager::refill_delay(0), 0);
    EXPECT_EQ(AdsManager::refill_delay(1), 2);
    EXPECT_EQ(AdsManager::refill_delay(5), 32);
    EXPECT_EQ(AdsManager::refill_delay(6), 64);
    EXPECT_EQ(AdsManager::refill_delay(40), 64);

    services().use_local_ads({.load_delay = 0.5, .fill = platform::AdFill::Never});
    make_facade();
    // Times of the interstitial requests: the preload, then after 2, 4, 8 s of failures.
    std::vector<double> requested;
    std::size_t seen = 0;
    // Twenty seconds of frames see requests at about 0, 2.5, 7 and 15.5 s. A fifth would need
    // another 0.5 + 16 s and come at about 32 s, so the count is exactly four.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        world.step();
        const auto texts = ads().call_texts();
        // The index carries on from the previous frame, so each recorded call is looked at once
        // and gets the time of the frame in which it first appeared.
        for (; seen < texts.size(); ++seen)
            if (texts[seen].rfind("load_interstitial", 0) == 0) requested.push_back(world.time().realtime);
    }
    ASSERT_EQ(requested.size(), 4u);
    // Each failure arrives 0.5 s after its request; the next request waits 2^k after it.
    EXPECT_NEAR(requested[1] - requested[0], 0.5 + 2, 0.05);
    EXPECT_NEAR(requested[2] - requested[1], 0.5 + 4, 0.05);
    EXPECT_NEAR(requested[3] - requested[2], 0.5 + 8, 0.05);

    // Loads that fill now and then: after two failures in a row one fills; closing it resets the
    // count, and the next interstitial is asked for at once.
    world.find("AdsManager")->destroy();
    // The first facade must be gone before the next one is created, or the new one would take
    // itself for a later copy and remove itself.
    world.step();
    services().use_local_ads(
        {.load_delay = 0.5, .fill = platform::AdFill::Ratio, .fill_ratio = 0.5, .seed = kSeed});
    AdsManager& facade = make_facade("AdsManager2");
    int most_failures = 0;
    // Runs until two failures in a row have been seen and an interstitial is ready, for at most 60
    // s. The fixed seed makes the order of fills and failures repeatable; another seed could fill
    // too early, and the assertions below would then stop the test.
    for (int frame = 0; frame < 60 * 60 && !(most_failures >= 2 && ads().is_interstitial_ready(27));
         ++frame) {
        world.step();
        most_failures = std::max(most_failures, facade.failed_loads_in_a_row());
    }
    ASSERT_GE(most_failures, 2);
    ASSERT_TRUE(ads().is_interstitial_ready(27));
    ASSERT_GT(facade.failed_loads_in_a_row(), 0) << "a fill alone does not reset the count";
    facade.SHOW_INTERTITIAL(AdPlacement::OnSuccess);
    ASSERT_TRUE(ads().interstitial_showing());
    ads().clear_calls();
    ads().close_interstitial();
    world.step();
    EXPECT_EQ(facade.failed_loads_in_a_row(), 0);
    EXPECT_EQ(calls({"load_interstitial"}),
              std::vector<std::string>{"load_interstitial placement=27"});
}

TEST_F(AdsManagerTest, RewardedFlowTellsTheListenerAndReloads) {
    auto& facade = make_facade();
    GameObject& panel = world.create_object("panel");
    auto& text = panel.add_component<platform::Text>();
    auto& call_ads = panel.add_component<CallAds>();
    call_ads.rewardText = platform::Ref<platform::Text>(&text);
    world.step_seconds(1);

    call_ads.CallRewardedAd();
    // The call itself registers its caller as the listener, which is how the completion below
    // finds its way back to the panel's text.
    EXPECT_EQ(AdsManager::RewardedcallbackObj.get(), &call_ads);
    ads().clear_calls();
    ads().complete_rewarded();
    world.step();
    EXPECT_EQ(text.text, "Reward Given via Listener");
    EXPECT_EQ(calls({"load_rewarded"}), std::vector<std::string>{"load_rewarded placement=27"});

    // A caller that is no listener clears it; a completion then does nothing and reloads nothing.
    world.step_seconds(1);
    facade.CallRewardedAd(&text);
    EXPECT_FALSE(AdsManager::RewardedcallbackObj);
    ads().clear_calls();
    // Emptied so that the message from the first reward can't be mistaken for a second one.
    text.text.clear();
    ads().complete_rewarded();
    world.step();
    EXPECT_EQ(text.text, "");
    EXPECT_TRUE(calls({"load_rewarded"}).empty());
}

TEST_F(AdsManagerTest, NoRewardedVideoReadyShowsTheToastAndAsksForOneKeepingTheListener) {
    services().use_local_ads({.load_delay = 0.5, .fill = platform::AdFill::Never});
    auto& facade = make_facade();
    GameObject& panel = world.create_object("panel");
    auto& call_ads = panel.add_component<CallAds>();
    // The listener is planted directly instead of through a call, so the check at the end shows
    // what a null caller does to a listener that is already there.
    AdsManager::RewardedcallbackObj = platform::Ref<platform::Component>(&call_ads);
    world.step_seconds(1);
    ads().clear_calls();
    facade.CallRewardedAd(nullptr);
    EXPECT_EQ(calls({"load_rewarded", "show_rewarded"}), std::vector<std::string>{"load_rewarded placement=27"});
    ASSERT_NE(services().toasts().showing(), nullptr);
    EXPECT_EQ(services().toasts().showing()->text, "No Video is Availble, Please Try Later.");
    EXPECT_EQ(AdsManager::RewardedcallbackObj.get(), &call_ads);
}

TEST_F(AdsManagerTest, TheAnalyticsTestEventIsWrittenAsOneJsonLine) {
    auto& facade = make_facade();
    facade.AnalyticsTestCall();
    // The file is read right after the call with no frame in between, so the event has to be on
    // disk by the time the call returns.
    std::ifstream file(services().analytics_record().file_path());
    std::string line;
    std::string last;
    while (std::getline(file, line)) last = line;
    EXPECT_NE(last.find(R"("sink":"analytics","name":"TestEvents","parameter":"Test","value":"T")"), std::string::npos)
        << last;
}

TEST(AdsManagerAnalyticsCheck, AvailableInitialisesAndAnUnwritableFolderLogsOneError) {
    {
        TestWorld world;
        world.create_object("AdsManager").add_component<AdsManager>();
        world.step();
        world.system<platform::Services>().analytics().wait_for_checks();
        world.step();
        EXPECT_TRUE(world.system<platform::Services>().analytics().is_initialised());
    }
    {
        // A data folder under a regular file can't be created, even by root.
        const testing_support::ScratchDir scratch;
        const auto blocker = scratch.path() / "blocker";
        std::ofstream(blocker) << "x";
        TestWorld world(platform::WorldConfig{.data_dir = blocker / "data"});
        world.create_object("AdsManager").add_component<AdsManager>();
        world.step();
        world.system<platform::Services>().analytics().wait_for_checks();
        world.step();
        EXPECT_FALSE(world.system<platform::Services>().analytics().is_initialised());
        EXPECT_TRUE(world.log().contains("Could not resolve all analytics dependencies: "));
    }
}

}  // namespace
}  // namespace game
