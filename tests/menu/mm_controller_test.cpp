// The menu controller: its first frame, the fade transitions between the panels with their waits,
// the animated items, the ad breaks on the way, the quality choice, the store and policy pages,
// the star display and the analytics events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine_services.h"
#include "platform/services/local_ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/tween_toggle.h"
#include "tests/core/level_fixture.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/named_case.h"

namespace {

using core_testing::ad_request_time;
using core_testing::ad_requests;
using core_testing::analytics;
using game::MMController;
using menu_testing::covering;
using menu_testing::MenuOptions;
using menu_testing::MenuTest;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The length of one simulated frame in seconds, used where a moment is known only to within a
// frame.
constexpr double kFrame = testing_support::TestWorld::kFrame;

class MenuController : public MenuTest {
protected:
    // Steps until `seconds` of game time have passed since `from`.
    void until(double from, double seconds) {
        while (world->time().time < from + seconds - 1e-9) world->step();
    }
    // Game time, the clock that until() compares against. As until() advances by whole frames it
    // can end up to a frame past its target, and it returns at once for a moment already passed.
    // The ad tests read realtime instead.
    double now() const { return world->time().time; }
};

// The matchers compare whole lists, so a second start event or another ad request in the first
// frame would fail the test too.
TEST_F(MenuController, FirstFrameShowsTheCoinsAnnouncesTheMenuAndShowsTheBanner) {
    load();
    EXPECT_EQ(MMController::Instance.get(), menu.controller.get());
    EXPECT_EQ(menu.coins_text->text, "0");
    EXPECT_EQ(menu.coins_text_car->text, "0");
    EXPECT_THAT(analytics(*world), ElementsAre("engine:Mainmenu Started"));
    EXPECT_THAT(ad_requests(*world), ElementsAre("banner 1"));
}

TEST_F(MenuController, CoinTextsFollowTheBalance) {
    prefs().set_int(game::keys::kGetCoins, 4200);
    load();
    EXPECT_EQ(menu.coins_text->text, "4200");
    prefs().set_int(game::keys::kGetCoins, 1700);
    // No frame is stepped between the new balance and the checks, so both texts must change within
    // the call itself.
    menu.controller->UpdateCoins();
    EXPECT_EQ(menu.coins_text->text, "1700");
    EXPECT_EQ(menu.coins_text_car->text, "1700");
}

// Walks through the three moves that ask for an interstitial in
// AdBreaksComeAtTheirMomentsOfTheWay, here without the facade. The six-second waits let each
// transition end, and 2.5 seconds outlast the two seconds before a level loads.
TEST_F(MenuController, WithoutTheAdFacadeTheMenuRunsAndRequestsNothing) {
    load({.with_ads = false});
    menu.mm_panel->set_active(true);
    menu.controller->PlayButton();
    world->step_seconds(6);
    menu.controller->TransportMissionActive();
    world->step_seconds(6);
    menu.controller->LoadLevel(2);
    world->step_seconds(2.5);
    EXPECT_EQ(scene(), "2");
    EXPECT_THAT(ad_requests(*world), IsEmpty());
}

TEST_F(MenuController, TheDailyRewardPanelComesThreeSecondsAfterTheFirstFrameWhateverPanelIsShown) {
    load();
    // load() has already run the first frame, so its start lies one frame back.
    const double start = now() - kFrame;
    menu.mm_panel->set_active(true);
    menu.controller->PlayButton();
    // The two checks at 2.95 and 3.05 seconds enclose the three-second mark with a margin of a few
    // frames, so that frame rounding does not decide the result.
    until(start, 2.95);
    EXPECT_FALSE(active(menu.daily_panel));
    until(start, 3.05);
    EXPECT_TRUE(active(menu.daily_panel));
    EXPECT_TRUE(active(menu.loading_panel));  // halfway to the showroom
}

// Stands for the fixture's objects in the transition table. The table is built when the tests are
// registered, before a menu exists, so it can't hold the objects themselves; object() resolves
// them later.
enum class Panel { MainMenu, LevelType, CarSelect, Levels, Loading, MainCamera, CarCamera };

// What must hold at one moment of a transition. A panel in neither list is not checked at that
// moment, which leaves room for states the test does not care about.
struct Checkpoint {
    double at;  // seconds after the tap
    bool covered;
    std::vector<Panel> shown;
    std::vector<Panel> hidden;
};

struct Transition : testing_support::NamedCase {
    std::vector<Panel> before;
    std::function<void(MMController&)> tap;
    std::vector<Checkpoint> checkpoints;
};

class MenuTransitions : public MenuController, public ::testing::WithParamInterface<Transition> {
protected:
    // Turns a table entry into the object of the menu that load() built, so it must be called
    // after load(). The empty reference at the end is reached just for a value outside the
    // enumerators.
    platform::Ref<platform::GameObject> object(Panel p) const {
        switch (p) {
            case Panel::MainMenu:
                return menu.mm_panel;
            case Panel::LevelType:
                return menu.level_type_panel;
            case Panel::CarSelect:
                return menu.car_select_panel;
            case Panel::Levels:
                return menu.level_panel;
            case Panel::Loading:
                return menu.loading_panel;
            case Panel::MainCamera:
                return menu.main_camera;
            case Panel::CarCamera:
                return menu.car_camera;
        }
        return {};
    }
};

TEST_P(MenuTransitions, FadeSwapPanelsAndUncoverAfterTheirWaits) {
    const Transition& t = GetParam();
    load();
    // Switched off so that the main camera is on at the start only in the cases whose `before`
    // list names it.
    menu.main_camera->set_active(false);
    for (Panel p : t.before) object(p)->set_active(true);
    // Taken after loading, because the checkpoint times count from the tap and not from the start
    // of the scene.
    const double tap = now();
    t.tap(*menu.controller);
    for (const Checkpoint& c : t.checkpoints) {
        until(tap, c.at);
        // Adds the move and the moment to failure messages, which otherwise show just the panel's
        // number in the enum.
        SCOPED_TRACE(testing::Message() << t.name << " at " << c.at << " s");
        EXPECT_EQ(covering(menu.fade_panel), c.covered);
        for (Panel p : c.shown) EXPECT_TRUE(active(object(p))) << static_cast<int>(p);
        for (Panel p : c.hidden) EXPECT_FALSE(active(object(p))) << static_cast<int>(p);
    }
    // An even number of fades: the overlay has closed itself.
    world->step_seconds(1);
    // A further second after the last checkpoint gives the closing fade time to finish before the
    // overlay itself must be inactive.
    EXPECT_FALSE(active(menu.fade_panel)) << t.name;
}

using enum Panel;

// To read a row, take the first: at 0.5 s the fade covers a main menu that is still shown, and by
// 1.5 s it has uncovered the loading panel. At 4.5 s it covers again with the main camera already
// off. At 5.25 s the showroom is on under the cover, and by 5.35 s it is uncovered with its own
// camera. Rows with two close checkpoints, such as 1.9 and 2.1, enclose the moment of the swap.
INSTANTIATE_TEST_SUITE_P(
    EveryMove, MenuTransitions,
    ::testing::Values(
        Transition{"main menu to showroom",
                   {MainMenu, MainCamera},
                   [](MMController& c) { c.PlayButton(); },
                   {{0.5, true, {MainMenu, MainCamera}, {Loading}},
                    {1.5, false, {Loading, MainCamera}, {MainMenu}},
                    {4.5, true, {Loading}, {MainCamera, CarSelect, CarCamera}},
                    {5.25, true, {Loading}, {CarSelect}},
                    {5.35, false, {CarSelect, CarCamera}, {Loading, MainCamera}}}},
        Transition{"showroom to level selection",
                   {CarSelect, CarCamera},
                   [](MMController& c) { c.TransportMissionActive(); },
                   {{0.5, true, {CarSelect}, {Loading}},
                    {1.5, false, {CarSelect, Loading}, {Levels}},
                    {4.5, true, {CarSelect, Loading}, {Levels}},
                    {5.1, false, {Levels, MainCamera}, {CarSelect, CarCamera, Loading}}}},
        Transition{"mission type to level selection",
                   {LevelType},
                   [](MMController& c) { c.TransportMissionActive(); },
                   {{0.5, true, {LevelType}, {}},
                    {1.5, false, {Loading}, {LevelType}},
                    {5.1, false, {Levels}, {}}}},
        Transition{"level selection back to showroom",
                   {Levels, MainCamera, CarCamera},
                   [](MMController& c) { c.BackFromLevelToCarSelection(); },
                   {{1.9, true, {Levels, MainCamera}, {CarSelect}},
                    {2.1, false, {CarSelect, CarCamera}, {Levels, MainCamera}}}},
        Transition{"showroom back to main menu",
                   {CarSelect, CarCamera},
                   [](MMController& c) { c.BackToMM(); },
                   {{1.2, true, {CarSelect, CarCamera}, {MainMenu}},
                    {1.4, false, {MainMenu, MainCamera}, {CarSelect, CarCamera}}}},
        Transition{"mission type back to main menu",
                   {LevelType},
                   [](MMController& c) { c.BackToMMfromLeveltypePanel(); },
                   {{0.9, true, {LevelType}, {MainMenu}}, {1.1, false, {MainMenu}, {LevelType}}}},
        Transition{"mission type to showroom, cameras unchanged",
                   {LevelType, MainCamera},
                   [](MMController& c) { c.SelectLevelType(menu_testing::kStuntScene); },
                   {{0.9, true, {LevelType}, {CarSelect}},
                    {1.1, false, {CarSelect, MainCamera}, {LevelType, CarCamera}}}}),
    [](const ::testing::TestParamInfo<Transition>& info) {
        // Test names can't contain spaces or commas, so "main menu to showroom" becomes
        // "mainmenutoshowroom". Names must still differ once these characters are gone.
        std::string name = info.param.name;
        std::erase_if(name, [](char ch) { return ch == ' ' || ch == ','; });
        return name;
    });

TEST_F(MenuController, ItemsAnimateEachAfterItsOwnDelay) {
    // The delays 0, 0.5 and 1.5 belong to the items in order. They count from the same start, not
    // from the item before: the third is checked at 1.55 s, not at 2 s.
    load({.item_delays = {0, 0.5f, 1.5f}});
    menu.mm_panel->set_active(true);
    const double start = now();
    MMController::animate_items(menu.controller->MMItems);
    // Even the item without a delay is checked after one frame, not straight after the call.
    world->step();
    EXPECT_TRUE(active(menu.mm_items[0]));
    EXPECT_FALSE(active(menu.mm_items[1]));
    until(start, 0.55);
    EXPECT_TRUE(active(menu.mm_items[1]));
    EXPECT_FALSE(active(menu.mm_items[2]));
    until(start, 1.55);
    EXPECT_TRUE(active(menu.mm_items[2]));
}

TEST_F(MenuController, PlayClosesTheMainMenuItemsAndTheWayBackOpensThemAgain) {
    load();
    menu.mm_panel->set_active(true);
    MMController::animate_items(menu.controller->MMItems);  // as the entry overlay does
    world->step_seconds(1);
    menu.controller->PlayButton();
    // Six seconds outlast the 5.35 s way to the showroom, so the items are examined after the
    // transition has ended.
    world->step_seconds(6);
    for (const auto& item : menu.mm_items)
        EXPECT_FALSE(item->get_component<platform::TweenToggle>()->opening());
    menu.controller->BackToMM();
    // The main menu is back after at most 1.4 s; the rest of the 2.5 s leaves the items time to
    // open.
    world->step_seconds(2.5);
    for (const auto& item : menu.mm_items) EXPECT_TRUE(covering(item));
}

TEST_F(MenuController, AdBreaksComeAtTheirMomentsOfTheWay) {
    load();
    menu.mm_panel->set_active(true);
    // Ad requests are stamped in realtime, so the reference moments here are realtime as well,
    // unlike the game time that until() uses.
    const double play = world->time().realtime;
    menu.controller->PlayButton();
    EXPECT_NEAR(ad_request_time(*world, "interstitial 9"), play, 1e-9);  // in the frame of the tap
    world->step_seconds(6);

    const double transport = world->time().realtime;
    menu.controller->TransportMissionActive();
    world->step_seconds(0.9);
    // A result of -1 means that no such request was made yet. At 0.9 s the break must still be
    // outstanding, and 0.2 s later it must have come.
    EXPECT_EQ(ad_request_time(*world, "interstitial 2"), -1);
    world->step_seconds(0.2);
    // The request is expected one second and one frame after the tap. The tolerance of one and a
    // half frames covers a wait that ends a frame earlier or later.
    EXPECT_NEAR(ad_request_time(*world, "interstitial 2"), transport + 1 + kFrame, 1.5 * kFrame);
    EXPECT_TRUE(world->log().contains("Loading 1"));
    world->step_seconds(5);

    const double level = world->time().realtime;
    menu.controller->LoadLevel(3);
    world->step_seconds(1.1);
    EXPECT_NEAR(ad_request_time(*world, "interstitial 8"), level + 1 + kFrame, 1.5 * kFrame);
    EXPECT_TRUE(world->log().contains("Loading 2"));
    // Compares the complete list in order, so each break came once and the banner was not
    // requested again on the way.
    EXPECT_THAT(ad_requests(*world),
                ElementsAre("banner 1", "interstitial 9", "interstitial 2", "interstitial 8"));
}

TEST_F(MenuController, LoadLevelKeepsTheLevelNumberAndLoadsItsSceneAfterTwoSeconds) {
    load();
    menu.level_panel->set_active(true);
    const double tap = now();
    menu.controller->LoadLevel(10);
    // The number is readable straight after the call, well before the scene changes, and through
    // both names, which must give the same value.
    EXPECT_EQ(MMController::currentLevel, 10);
    EXPECT_EQ(game::MMControllerStatics::currentLevel, 10);  // the gameplay scenes read it there
    EXPECT_THAT(analytics(*world), Contains("engine:MainMenu:LoadLevel10"));
    // Choosing a level adds no click, whereas StartStuntLevel does, as the test without a choice
    // shows.
    EXPECT_EQ(clicks(), 0);
    until(tap, 1.5);
    EXPECT_TRUE(active(menu.loading_panel));
    EXPECT_FALSE(active(menu.level_panel));
    EXPECT_FALSE(active(menu.mm_panel));
    // The menu scene is still current at 1.95 s and the level's scene is there at 2.1 s, which
    // encloses the two-second wait.
    until(tap, 1.95);
    EXPECT_EQ(scene(), game::scenes::kMainMenu);
    until(tap, 2.1);
    EXPECT_EQ(scene(), "10");
}

TEST_F(MenuController, AStuntStartLoadsTheChosenSceneAndKeepsTheLevelNumber) {
    load();
    // A number other than the scene's own, so that a stunt start which overwrote it would be
    // noticed at the end.
    MMController::currentLevel = 4;
    menu.level_type_panel->set_active(true);
    menu.controller->SelectLevelType("1");
    menu.controller->SelectLevelType(menu_testing::kStuntScene);  // the last choice counts
    // The panel swap begun by the choice is done by about 1.1 s. Waiting 1.5 s keeps it from
    // running into the fade that StartStuntLevel begins.
    world->step_seconds(1.5);
    const double tap = now();
    menu.controller->StartStuntLevel();
    until(tap, 1.5);
    EXPECT_TRUE(active(menu.loading_panel));
    EXPECT_TRUE(world->log().contains("Loading 2"));
    until(tap, 2.1);
    EXPECT_EQ(scene(), menu_testing::kStuntScene);
    EXPECT_EQ(MMController::currentLevel, 4);
}

// The free-ride button depends on the way into the showroom: shown after a stunt choice, hidden
// again after PlayButton. Both visits run in the same menu, so the earlier choice must not carry
// over. Each wait is longer than the transition before it: 1.5 s against 1.1, 2 s against 1.4 and
// 6 s against 5.35.
TEST_F(MenuController, FreeRideShowsInTheShowroomOnlyAfterAStuntSceneWasChosen) {
    load();
    menu.level_type_panel->set_active(true);
    menu.controller->SelectLevelType(menu_testing::kStuntScene);
    world->step_seconds(1.5);
    EXPECT_TRUE(active(menu.car_select_panel));
    EXPECT_TRUE(active(menu.stunt_start));

    menu.controller->BackToMM();
    world->step_seconds(2);
    menu.controller->PlayButton();  // the numbered levels' way into the showroom
    world->step_seconds(6);
    EXPECT_TRUE(active(menu.car_select_panel));
    EXPECT_FALSE(active(menu.stunt_start));
}

TEST_F(MenuController, AStuntStartWithoutAChoiceStaysInTheShowroom) {
    load();
    menu.car_select_panel->set_active(true);
    menu.controller->StartStuntLevel();
    // Three seconds are longer than the two after which a chosen scene would load, so a late load
    // would be seen too. The tap still counts as a click.
    world->step_seconds(3);
    EXPECT_EQ(scene(), game::scenes::kMainMenu);
    EXPECT_TRUE(active(menu.car_select_panel));
    EXPECT_FALSE(active(menu.fade_panel));
    EXPECT_EQ(clicks(), 1);
}

TEST_F(MenuController, QualityButtonsStoreTheChoiceLockTheChosenOneAndNameIt) {
    load();
    menu.controller->LowQ();
    // The fallback of -1 tells a stored 0, which means low, from a key that was never written.
    EXPECT_EQ(prefs().get_int(game::keys::kGraphics, -1), 0);
    // The chosen quality's button is the one that can't be pressed; choosing the other must
    // release it again, hence the checks on both after each call.
    EXPECT_FALSE(menu.low_q->interactable);
    EXPECT_TRUE(menu.high_q->interactable);
    EXPECT_EQ(menu.quality_label->text, "Graphics quality: Low");
    menu.controller->HighQ();
    EXPECT_EQ(prefs().get_int(game::keys::kGraphics, -1), 1);
    EXPECT_TRUE(menu.low_q->interactable);
    EXPECT_FALSE(menu.high_q->interactable);
    EXPECT_EQ(menu.quality_label->text, "Graphics quality: High");
}

TEST_F(MenuController, MenuEntryReadsTheSavedQuality) {
    load();
    // With no stored key the quality becomes 1, high. The second call runs on the same controller
    // after the preference changed to 0, so entering the menu must read the preference anew and
    // not keep its first value.
    menu.controller->Start_MainMenu();
    EXPECT_EQ(menu.controller->graphicsQuality, 1);  // first run: high
    EXPECT_FALSE(menu.high_q->interactable);
    EXPECT_EQ(menu.quality_label->text, "Graphics quality: High");
    prefs().set_int(game::keys::kGraphics, 0);
    menu.controller->Start_MainMenu();
    EXPECT_EQ(menu.controller->graphicsQuality, 0);
    EXPECT_FALSE(menu.low_q->interactable);
    EXPECT_TRUE(menu.high_q->interactable);
    EXPECT_EQ(menu.quality_label->text, "Graphics quality: Low");
}

TEST_F(MenuController, SettingsOpensAndClosesItsPanel) {
    load();
    menu.controller->Settings();
    // Opening shows at once, without a frame; closing is given a second, as the panel stays active
    // until it has closed.
    EXPECT_TRUE(covering(menu.settings_panel));
    menu.controller->Settings();
    world->step_seconds(1);
    EXPECT_FALSE(active(menu.settings_panel));
}

struct PageCase : testing_support::NamedCase {
    std::function<void(MMController&)> tap;
    const char* address_part;
    bool click;
    std::vector<std::string> events;
};

class MenuPages : public MenuController, public ::testing::WithParamInterface<PageCase> {};

TEST_P(MenuPages, OpenTheirPageThroughTheDevice) {
    const PageCase& c = GetParam();
    load();
    // The menu has already sent its start event by now. Remembering the count lets the comparison
    // below look at what the tap itself added.
    const std::size_t before = analytics(*world).size();
    c.tap(*menu.controller);
    world->step();
    // Asserted, because the next line reads the first element and must not run on an empty list.
    // It also rules out a page requested twice.
    ASSERT_EQ(urls().size(), 1u);
    EXPECT_THAT(urls()[0], HasSubstr(c.address_part));
    EXPECT_EQ(clicks(), c.click ? 1 : 0);
    const auto events = analytics(*world);
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(before),
                                       events.end()),
              c.events);
}

INSTANTIATE_TEST_SUITE_P(
    StoreAndPolicy, MenuPages,
    ::testing::Values(
        PageCase{"More",
                 [](MMController& m) { m.More(); },
                 "id=Quillon+Works",
                 true,
                 {"MainMenuEvents/ButtonClick/MoreApps"}},
        PageCase{"Rate",
                 [](MMController& m) { m.Rate(); },
                 "id=com.qrv.pranzor.tolvaneer",
                 true,
                 {"MainMenuEvents/ButtonClicked/Rate", "engine:MainmenuRateClicked"}},
        PageCase{"PrivacyPolicy", [](MMController& m) { m.PrivacyPolicy(); }, "privacy", true, {}},
        PageCase{"AdBanner", [](MMController& m) { m.AdBanner(); }, "quillon-offroad", false, {}},
        PageCase{"AdButton", [](MMController& m) { m.AdButton(); }, "quillon-skyline", false, {}}),
    testing_support::case_name);

TEST_F(MenuController, ButtonEventsAreSentAsTheMenuMoves) {
    load();
    menu.mm_panel->set_active(true);
    menu.controller->PlayButton();
    // Play's event is sent on arrival, not at the tap: it is absent at 5 s, while the showroom is
    // still on its way, and present at 5.5 s.
    world->step_seconds(5);
    EXPECT_THAT(analytics(*world), Not(Contains("MainMenuEvents/ButtonClick/Play")));
    world->step_seconds(0.5);  // the showroom is reached
    EXPECT_THAT(analytics(*world), Contains("MainMenuEvents/ButtonClick/Play"));
    // The three calls follow each other without a frame between them, so their events and clicks
    // must come from the calls themselves and not from the transitions they begin. Both ways back
    // send the same event name, so it appears twice.
    menu.controller->TransportMissionActive();
    menu.controller->BackFromLevelToCarSelection();
    menu.controller->BackToMM();
    EXPECT_THAT(
        analytics(*world),
        ElementsAre("engine:Mainmenu Started", "MainMenuEvents/ButtonClick/Play",
                    "engine:TransportButtonClicked (no data)", "LevelDesignEvents/ButtonClick/Back",
                    "LevelDesignEvents/ButtonClick/Back"));
    // One click each for play, transport and the two ways back.
    EXPECT_EQ(clicks(), 4);
}

TEST_F(MenuController, StarRatingShowsThatManyStars) {
    load();
    menu.controller->Star_Rate_Work(2);
    EXPECT_TRUE(active(menu.stars[0]));
    EXPECT_TRUE(active(menu.stars[1]));
    EXPECT_FALSE(active(menu.stars[2]));
    // A lower rating must switch off stars lit before: after 2 and then 1, the second star goes
    // dark.
    menu.controller->Star_Rate_Work(1);
    EXPECT_FALSE(active(menu.stars[1]));
    menu.controller->Star_Rate_Work(5);  // more than there are: all of them
    for (const auto& star : menu.stars) EXPECT_TRUE(active(star));
    EXPECT_THAT(analytics(*world), Contains("engine:Rating Ingame : 5"));
    EXPECT_THAT(analytics(*world), Contains("engine:Rating Ingame : 2"));
}

TEST_F(MenuController, ExitOpensTheScenesExitPrompt) {
    load({.with_exit_prompt = true});
    menu.controller->ExitFromMain();
    // Opening the prompt stops game time. The panel must be covering right after the call, with no
    // frame run in between.
    EXPECT_EQ(world->time().scale, 0);
    EXPECT_TRUE(covering(menu.exit_panel));
    EXPECT_THAT(analytics(*world), Contains("MainMenuEvents/ButtonClick/Quit"));
}

TEST_F(MenuController, ExitWithoutAPromptDoesNothing) {
    load();
    menu.controller->ExitFromMain();
    world->step();
    // Without a prompt in the scene, game time keeps running and the device gets no request to
    // quit.
    EXPECT_EQ(world->time().scale, 1);
    EXPECT_FALSE(world->system<platform::Services>().device().quit_requested());
}

TEST_F(MenuController, MainMenuAdHookRequestsNoAd) {
    load();
    menu.controller->CallMainMenuAd();
    world->step(2);
    EXPECT_TRUE(world->log().contains("Main MEnu"));
    // The single banner request is the one from loading; the hook adds its log entry and nothing
    // to the ads.
    EXPECT_THAT(ad_requests(*world), ElementsAre("banner 1"));
}

}  // namespace
