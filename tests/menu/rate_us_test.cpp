// The rate-us prompts: when the manager opens the pop-up (two levels unlocked, every fourth
// occasion otherwise, never when turned off), its single instance across scene loads, and the star
// prompt leading to thanks or feedback, with the answers to the store question.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/saved_state.h"
#include "menu/rating.h"
#include "menu/sc_manager.h"
#include "platform/assets/json_scene_source.h"
#include "platform/engine_services.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/tween_toggle.h"
#include "tests/support/named_case.h"
#include "tests/support/test_world.h"

namespace {

using game::Rating;
using game::SC_Manager;
using platform::GameObject;
using platform::Ref;

// Names of the events sent to the engine's sink, in the order recorded, so back() is the latest.
// Events for other sinks are left out.
std::vector<std::string> engine_events(platform::World& world) {
    std::vector<std::string> out;
    for (const auto& e : world.system<platform::Services>().analytics_record().recent())
        if (e.sink == platform::AnalyticsSink::Engine) out.push_back(e.name);
    return out;
}

// The manager keeps its single instance in a static, which outlasts a test's world. Resetting the
// statics before and after each test stops an instance from one test making the next test's
// manager remove itself as a copy.
class RateUsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::reset_game_statics(); }
    void TearDown() override { platform::reset_game_statics(); }

    // Registers a builder that runs again on each load of the scene, so a second load creates
    // another manager and points `manager` at it. Without a root the builder stops early and the
    // pop-up fields stay unset.
    void load(bool with_root = true) {
        world.scenes.add("NewMainMenu", [this, with_root](platform::Scene& scene) {
            GameObject& o = scene.create_object("RateUsManager");
            auto& m = o.add_component<SC_Manager>();
            manager = m;
            if (!with_root) return;
            GameObject& root = scene.create_object("RateUsRoot");
            // Root and panel both start hidden, so finding them active later shows that the
            // manager opened them.
            root.set_active(false);
            GameObject& panel = scene.create_object("RateUsPanel");
            panel.transform().set_parent(&root.transform(), false);
            panel.set_active(false);
            tween = panel.add_component<platform::TweenToggle>();
            m.RPU_Root = root;
            m.RPU_Panel = panel;
            root_ = root;
        });
        world.load_scene("NewMainMenu");
        world.step();
    }
    // The root must be present, switched on and have its tween opening. The presence check comes
    // first because the scene can be built without a root.
    bool popup_open() const { return root_ && root_->active_self() && tween->opening(); }
    platform::Preferences& prefs() { return world.prefs(); }

    testing_support::TestWorld world;
    Ref<SC_Manager> manager;
    Ref<GameObject> root_;
    Ref<platform::TweenToggle> tween;
};

struct AskCase : testing_support::NamedCase {
    std::optional<int> show_rate_us;  // none: the key is absent
    int levels_unlocked;
    int count;
    // After each call: whether the pop-up opened and the stored counter.
    std::vector<std::pair<bool, int>> calls;
};

class RateUsAskTest : public RateUsManagerTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(RateUsAskTest, EachOccasionCountsAndOpensThePopUpByTheRule) {
    const AskCase& c = GetParam();
    // With no value the key stays unwritten, which is not the same case as a stored 0: absent
    // counts as turned on, 0 as turned off.
    if (c.show_rate_us) prefs().set_int(game::keys::kIsShowRateUs, *c.show_rate_us);
    prefs().set_int(game::keys::kLevelsUnlocked, c.levels_unlocked);
    prefs().set_int(game::keys::kPlayedLevelsCount, c.count);
    // Loaded after the preferences are written, so the manager finds them in place from its first
    // frame.
    load();
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        // Closed again before each call; otherwise a pop-up opened by the fourth call would still
        // be active and make the fifth look as if it had opened one.
        root_->set_active(false);
        manager->RateUsPanelEvent();
        EXPECT_EQ(root_->active_self(), c.calls[i].first);
        EXPECT_EQ(prefs().get_int(game::keys::kPlayedLevelsCount), c.calls[i].second);
        // The manager's own field must agree with the stored counter after each call, whether or
        // not the pop-up opened.
        EXPECT_EQ(manager->RPU_LevelsPlayed, c.calls[i].second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, RateUsAskTest,
    ::testing::Values(AskCase{"FirstRunEveryFourthCall",
                              std::nullopt,
                              5,
                              0,
                              {{false, 1}, {false, 2}, {false, 3}, {true, 0}, {false, 1}}},
                      AskCase{"TwoLevelsEveryCallCounterKept", 1, 2, 1, {{true, 1}, {true, 1}}},
                      AskCase{"OneLevelCounts", std::nullopt, 1, 3, {{true, 0}, {false, 1}}},
                      AskCase{"TurnedOffChangesNothing", 0, 5, 3, {{false, 3}, {false, 3}}},
                      AskCase{"OnlyOneMeansOn", 2, 2, 0, {{false, 0}}},
                      AskCase{
                          "ANegativeCounterIsAFirstOccasion", std::nullopt, 5, -40, {{false, 1}}}),
    testing_support::case_name);

TEST_F(RateUsManagerTest, ThePopUpOpensWithItsTween) {
    prefs().set_int(game::keys::kLevelsUnlocked, 2);
    load();
    manager->RateUsPanelEvent();
    EXPECT_TRUE(popup_open());
    // The panel carrying the tween was switched off by the builder, so activating the root alone
    // would not be enough.
    EXPECT_TRUE(tween->game_object().active_self());
}

TEST_F(RateUsManagerTest, WithoutARootTheCounterStillMoves) {
    prefs().set_int(game::keys::kLevelsUnlocked, 4);
    // At 3 the next occasion is the fourth, so the counter must return to 0 although there is no
    // pop-up to show.
    prefs().set_int(game::keys::kPlayedLevelsCount, 3);
    load(/*with_root=*/false);
    manager->RateUsPanelEvent();
    EXPECT_EQ(prefs().get_int(game::keys::kPlayedLevelsCount), 0);
}

TEST_F(RateUsManagerTest, OneManagerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    prefs().set_int(game::keys::kLevelsUnlocked, 7);
    load();
    // Kept separately, because the second load overwrites `manager` with the copy from the new
    // scene.
    const Ref<SC_Manager> first = manager;
    EXPECT_EQ(SC_Manager::SC_Instance.get(), first.get());
    EXPECT_TRUE(world.is_kept_alive(first->game_object()));
    EXPECT_EQ(first->LevelsUnlocked, 7);

    world.load_scene("NewMainMenu");
    // Two frames give the new copy time to start, find the existing instance and be destroyed.
    world.step(2);
    ASSERT_TRUE(first);
    // A reference to a destroyed object tests as false, so this passes once the copy is gone,
    // while `first` must still be valid.
    EXPECT_FALSE(manager) << "the copy in the new scene removed itself";
    EXPECT_EQ(SC_Manager::SC_Instance.get(), first.get());
}

// The authored pop-up: with two levels unlocked it opens; the fourth star's button lights four
// stars and thanks the player, and the agree button closes it.
TEST_F(RateUsManagerTest, TheAuthoredPopUpAsksRatesAndThanks) {
    // A second world that reads the authored assets, separate from the fixture's own `world`,
    // which this test leaves unused.
    testing_support::TestWorld assets(
        platform::WorldConfig{.data_dir = {}, .asset_dir = TOLVANEER_ASSET_DIR, .seed = 0});
    // An empty scene under the menu's name, so the prefab is the only source of a manager and of
    // its pop-up.
    assets.scenes.add("NewMainMenu", [](platform::Scene&) {});
    assets.load_scene("NewMainMenu");
    assets.step();
    // Two unlocked levels make the pop-up open on the first call, without counting up to a fourth
    // occasion.
    assets.prefs().set_int(game::keys::kLevelsUnlocked, 2);
    GameObject* prefab = platform::load_prefab(assets, "menu/rate_us");
    ASSERT_NE(prefab, nullptr) << assets.log().lines(platform::LogLevel::Error).front();
    GameObject& root = assets.instantiate(*prefab);
    assets.step();
    auto* m = root.get_component<SC_Manager>();
    auto* rating = root.get_component<Rating>();
    ASSERT_TRUE(m && rating);
    EXPECT_TRUE(assets.is_kept_alive(root));
    m->RateUsPanelEvent();
    ASSERT_TRUE(m->RPU_Root->active_self());
    auto* star4 = root.transform().find("RateUsPopup/EnjoyingPanel/Star4");
    ASSERT_NE(star4, nullptr);
    // Clicking the authored button, rather than calling the rating directly, also tests that the
    // prefab connects the fourth star to a rating of four.
    star4->game_object().get_component<platform::Button>()->click();
    int lit = 0;
    // Each active star adds 1 to the sum.
    for (const auto& s : rating->star_Img) lit += s->active_self();
    EXPECT_EQ(lit, 4);
    // Just past the one-second wait before the thanks replace the question.
    assets.step_seconds(1.1);
    EXPECT_TRUE(rating->thankuPanel->active_self());
    EXPECT_FALSE(rating->enjoyingPanel->active_self());
    root.transform()
        .find("RateUsPopup/ThankYouPanel/Rate")
        ->game_object()
        .get_component<platform::Button>()
        ->click();
    // The panel must be closed by the click itself; no frame is stepped in between.
    EXPECT_FALSE(rating->thankuPanel->active_self());
    EXPECT_EQ(assets.prefs().get_int(game::keys::kRate), 1);
    // The message calls front() on the error list, but it is evaluated only when the check fails,
    // and then the list has an entry.
    EXPECT_TRUE(assets.log().lines(platform::LogLevel::Error).empty())
        << assets.log().lines(platform::LogLevel::Error).front();
}

// Builds the prompt by hand, without a manager or assets, so the rating's timing and panels are
// tested on their own.
class RatingTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& o = world.create_object("RatingPrompt");
        rating = o.add_component<Rating>();
        prompt = world.create_object("Enjoying");
        thanks = world.create_object("Thanks");
        feedback = world.create_object("Feedback");
        thanks->set_active(false);
        feedback->set_active(false);
        rating->enjoyingPanel = prompt;
        rating->thankuPanel = thanks;
        rating->feedpanel = feedback;
        for (int i = 0; i < 5; ++i) {
            GameObject& star = world.create_object("Star" + std::to_string(i));
            star.transform().set_parent(&prompt->transform(), false);
            rating->star_Img.push_back(star);
        }
        // Run after the panels and stars are assigned, so the component has its first frame with
        // the fields filled.
        world.step();
    }
    // Reads each star's own switch, not its visibility. The stars are children of the prompt, so
    // their state can still be checked after the prompt has been hidden.
    std::vector<bool> lit() const {
        std::vector<bool> out;
        for (const auto& s : rating->star_Img) out.push_back(s->active_self());
        return out;
    }

    testing_support::TestWorld world;
    Ref<Rating> rating;
    Ref<GameObject> prompt, thanks, feedback;
};

TEST_F(RatingTest, FourStarsLightFourAndThankThePlayerASecondLater) {
    rating->Star_Rate_Work(4);
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(engine_events(world), std::vector<std::string>{"Rating Ingame : 4"});
    world.step_seconds(0.9);
    EXPECT_FALSE(thanks->active_self());
    EXPECT_TRUE(prompt->active_self());
    world.step_seconds(0.2);
    EXPECT_TRUE(thanks->active_self());
    EXPECT_FALSE(prompt->active_self());
    world.step_seconds(3);
    EXPECT_TRUE(thanks->active_self()) << "thanks stay until answered";
}

// Checked at 0.9, 1.1 and 2.1 s. Unlike the thanks, the feedback appears while the prompt is still
// active, and both close together a second later without an answer.
TEST_F(RatingTest, ThreeStarsShowFeedbackFromOneToTwoSecondsThenClose) {
    rating->Star_Rate_Work(3);
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false, false}));
    world.step_seconds(0.9);
    EXPECT_FALSE(feedback->active_self());
    world.step_seconds(0.2);
    EXPECT_TRUE(feedback->active_self());
    EXPECT_TRUE(prompt->active_self());
    world.step_seconds(1);
    EXPECT_FALSE(feedback->active_self());
    EXPECT_FALSE(prompt->active_self());
    EXPECT_FALSE(thanks->active_self());
}

TEST_F(RatingTest, TheFollowUpWaitsOnGameTime) {
    // With game time stopped, three seconds of frames must not count towards the wait. After it
    // resumes, the full second is still due, so 1.1 s are stepped.
    world.set_time_scale(0);
    rating->Star_Rate_Work(5);
    world.step_seconds(3);
    EXPECT_FALSE(thanks->active_self());
    world.set_time_scale(1);
    world.step_seconds(1.1);
    EXPECT_TRUE(thanks->active_self());
}

// The first rating's feedback would be due at 1 s. The second tap comes at 0.5 s, so its thanks
// are due at 1.5 s. By the check at 3 s the thanks must be showing, not closed by anything left
// from the first rating.
TEST_F(RatingTest, ALaterTapReplacesTheFirstRatingsFollowUp) {
    rating->Star_Rate_Work(2);
    world.step_seconds(0.5);
    rating->Star_Rate_Work(5);
    world.step_seconds(2.5);
    EXPECT_TRUE(thanks->active_self());
    EXPECT_FALSE(feedback->active_self());
    EXPECT_EQ(lit(), std::vector<bool>(5, true));
}

// The number of lit stars is limited by the images, but the events report the rating as given: 9
// is recorded as 9.
TEST_F(RatingTest, StarCountsBeyondTheImagesLightAllOrNone) {
    rating->Star_Rate_Work(9);
    EXPECT_EQ(lit(), std::vector<bool>(5, true));
    rating->Star_Rate_Work(0);
    EXPECT_EQ(lit(), std::vector<bool>(5, false));
    EXPECT_EQ(engine_events(world),
              (std::vector<std::string>{"Rating Ingame : 9", "Rating Ingame : 0"}));
}

TEST_F(RatingTest, AgreeingRecordsTheAnswerAndClosesEveryPanelWithoutOpeningAPage) {
    rating->Star_Rate_Work(5);
    world.step_seconds(1.1);
    // Called once the thanks are showing, as a player would answer. The checks follow without a
    // frame, so panels, preference and event must be settled within the call, and no page may be
    // requested from the device.
    rating->RatingSTar();
    EXPECT_FALSE(prompt->active_self());
    EXPECT_FALSE(thanks->active_self());
    EXPECT_FALSE(feedback->active_self());
    EXPECT_EQ(world.prefs().get_int(game::keys::kRate), 1);
    EXPECT_EQ(engine_events(world).back(), "Agrees To Rate On Store");
    EXPECT_TRUE(world.system<platform::Services>().device().url_requests().empty());
}

TEST_F(RatingTest, NotNowRecordsTheRefusalAndClosesEveryPanel) {
    rating->Star_Rate_Work(4);
    world.step_seconds(1.1);
    rating->notNowRating();
    EXPECT_FALSE(thanks->active_self());
    EXPECT_FALSE(prompt->active_self());
    EXPECT_EQ(engine_events(world).back(), "NOT Agrees To Rate On Store");
    // A refusal leaves the key unwritten instead of storing 0; agreeing stores 1.
    EXPECT_FALSE(world.prefs().has_key(game::keys::kRate));
}

// The free function works on a plain list of stars, with no Rating component in the world. It
// lights them at once and sends the same event as the prompt.
TEST(StarRatingTest, TheMenuStarsLightWithoutAFollowUp) {
    testing_support::TestWorld world;
    std::vector<Ref<GameObject>> stars;
    for (int i = 0; i < 5; ++i) stars.push_back(world.create_object("Star" + std::to_string(i)));
    game::show_star_rating(world, stars, 2);
    EXPECT_TRUE(stars[1]->active_self());
    EXPECT_FALSE(stars[2]->active_self());
    EXPECT_EQ(engine_events(world), std::vector<std::string>{"Rating Ingame : 2"});
}

}  // namespace
