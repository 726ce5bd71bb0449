// The daily reward: the seven-day cycle and its roll-over, one claim a day, the coin payment and
// its count-up, the countdown on the next day's tile, the days-left counter, and saved values that
// are damaged or odd (no crash, nothing paid twice, no day of the cycle skipped).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/saved_state.h"
#include "menu/daily_reward_animation.h"
#include "menu/daily_reward_ui.h"
#include "menu/daily_rewards.h"
#include "menu/daily_rewards_interface.h"
#include "menu/days_left_counter.h"
#include "menu/mm_controller.h"
#include "menu/tick_anim.h"
#include "platform/assets/json_scene_source.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/util/date_time.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/named_case.h"
#include "tests/support/test_world.h"

namespace {

using game::DailyRewardState;
using game::DailyRewardUI;
using menu_testing::child;
using platform::GameObject;
using platform::LocalDateTime;
using platform::Ref;

constexpr int kDays = 7;
constexpr int kCarDay = 7;  // the last day gives a car, not coins

// The result is dereferenced unchecked, so day and hour must form a real date and time in December
// 2026.
LocalDateTime at(int day, int hour) {
    return *platform::make_date_time({.year = 2026, .month = 12, .day = day, .hour = hour}, 60);
}

// Handles to one day's tile, kept in day order, so tiles[0] is day 1 and tiles[3] is day 4. They
// are Refs, so a handle can be tested after its object has gone.
struct Tile {
    Ref<DailyRewardUI> ui;
    Ref<GameObject> tick, current, marker, coins, reward_text;
    Ref<platform::Text> countdown;
};

class DailyRewardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures the fixture and reads `clock` at every call, so a test moves the
        // time just by assigning to that member.
        platform::set_local_clock([this] { return clock; });
    }
    // The installed lambda points into this fixture, so it has to go before the fixture does;
    // otherwise a later test could read a destroyed clock.
    void TearDown() override { platform::set_local_clock(nullptr); }

    platform::Preferences& prefs() { return world.prefs(); }

    // The saved state of a claim of `day` made `hours_ago` before the clock.
    void claimed(int day, double hours_ago) {
        // Both keys are written straight to the preferences, so this must run before load() for
        // the scene to start from them. With the clock at noon on the 23rd, claimed(3, 10) saves
        // day 3 and 02:00 that morning.
        prefs().set_int(game::keys::kLastReward, day);
        prefs().set_string(game::keys::kLastRewardTime,
                           platform::format_o(platform::add_hours(clock, -hours_ago)));
    }

    // Runs for each load of the scene and appends seven entries to `tiles`. A test that loads a
    // second time clears the vector, or its indexes would still name the tiles of the previous
    // scene.
    void build(platform::Scene& scene) {
        GameObject& panel = scene.create_object("DailyRewardPanel");
        auto& rules = panel.add_component<game::DailyRewards>();
        // Day d pays 100 times d coins, so day 1 pays 100 and day 4 pays 400. The car day carries
        // a zero amount, which is how the tests tell a named prize from a payment. The list is
        // filled before the tiles are made, because each tile takes its reward from it.
        for (int d = 1; d <= kDays; ++d)
            rules.rewards.push_back(d == kCarDay ? game::Reward{"Car", 0, "car"}
                                                 : game::Reward{"Coins", 100 * d, "coins"});
        auto& ui = panel.add_component<game::DailyRewardsInterface>();
        window = ui;
        rules_ = rules;

        // The window is a child of the panel that holds the rules and the interface, so the canvas
        // object can be switched off while the panel itself stays active.
        GameObject& canvas = child(scene, panel, "Window");
        ui.canvas = canvas.add_component<platform::Canvas>();
        canvas_ = canvas;
        // The chained assignments give the component and the fixture the same object, so the tests
        // look at what the interface really changes.
        ui.Coinstext = coins_text = child(scene, canvas, "Coins").add_component<platform::Text>();
        ui.textTimeDue = time_due = child(scene, canvas, "TimeDue").add_component<platform::Text>();
        ui.textReward = child(scene, canvas, "RewardText").add_component<platform::Text>();
        ui.imageReward = child(scene, canvas, "RewardImage").add_component<platform::Image>();
        claim = ui.buttonClaim = child(scene, canvas, "Claim").add_component<platform::Button>();
        close = ui.buttonClose = child(scene, canvas, "Close").add_component<platform::Button>();
        ui.buttonCloseWindow =
            child(scene, canvas, "CloseWindow").add_component<platform::Button>();
        days_left = child(scene, canvas, "DaysLeft").add_component<platform::Text>();
        // The counter is added to the object that already holds the days-left text, so its output
        // can be read through `days_left`.
        ui.remDaysText = days_left->game_object().add_component<game::DaysLeftCounter>();

        GameObject& strip = child(scene, canvas, "Strip");
        for (int d = 1; d <= kDays; ++d) {
            GameObject& o = child(scene, strip, "Day" + std::to_string(d));
            auto& t = o.add_component<DailyRewardUI>();
            t.day = d;
            // Days count from 1 and the list from 0, so day 7 takes entry 6.
            t.reward = rules.rewards[static_cast<std::size_t>(d - 1)];
            t.textDay = child(scene, o, "DayText").add_component<platform::Text>();
            t.textReward = child(scene, o, "RewardText").add_component<platform::Text>();
            t.imageReward = child(scene, o, "RewardImage").add_component<platform::Image>();
            t.Current_image = child(scene, o, "Current", false).add_component<platform::Image>();
            GameObject& tick = child(scene, o, "Tick", false);
            tick.add_component<platform::Image>();
            tick.add_component<game::TickAnim>();
            t.tickMark = tick;
            GameObject& marker = child(scene, o, "Tomorrow", false);
            t.tomorrowImg = marker;
            auto& countdown = child(scene, marker, "Countdown").add_component<platform::Text>();
            t.coinParent = child(scene, o, "Coins", false);
            // The values follow the declaration order of Tile. The five in the middle are all
            // object handles, so swapping two of them would still compile and the tests would then
            // check the wrong part of the tile.
            tiles.push_back({t, tick, t.Current_image->game_object(), marker, t.coinParent,
                             t.textReward->game_object(), countdown});
            ui.dailyRewardsUI.push_back(t);
        }
        // The start-up tile is the last one, which is why the first-run test expects "Day 7" and
        // "Car" on it.
        ui.dailyRewardGo = tiles.back().ui->game_object();
    }

    // Registers the scene, loads it and runs one frame. Saved values must be in place before this
    // call. The frame also uses up a little time, so a wait of exactly 14 hours already shows as
    // 13:59:59.
    void load() {
        world.scenes.add("NewMainMenu", [this](platform::Scene& scene) { build(scene); });
        world.load_scene("NewMainMenu");
        world.step();
    }

    // Looks at the canvas object's own switch only; whether the panel above it is active does not
    // count here.
    bool window_open() const { return canvas_->active_self(); }
    std::vector<DailyRewardState> states() const {
        std::vector<DailyRewardState> out;
        for (const Tile& t : tiles) out.push_back(t.ui->state);
        return out;
    }
    // Counts error lines holding the text, so a test can demand that a problem is reported exactly
    // once. The count covers the whole log, so tests that loop over several rows clear it after
    // each.
    int errors_containing(std::string_view text) {
        int n = 0;
        for (const auto& line : world.log().lines(platform::LogLevel::Error))
            n += line.find(text) != std::string::npos;
        return n;
    }

    // Noon on 23 December is the starting time of every fixture test. Stepping the world does not
    // change this member; only a test does.
    LocalDateTime clock = at(23, 12);
    // Declared before the Refs, so they are destroyed first and the world they point into is still
    // alive at that moment.
    testing_support::TestWorld world;
    Ref<game::DailyRewardsInterface> window;
    Ref<game::DailyRewards> rules_;
    Ref<GameObject> canvas_;
    Ref<platform::Text> coins_text, time_due, days_left;
    Ref<platform::Button> claim, close;
    std::vector<Tile> tiles;
};

// Nothing is saved here, which counts as day 0: day 1 is on offer and the counter shows 7 - 0 = 7.
TEST_F(DailyRewardTest, FirstRunOffersDayOneAndOpensTheWindow) {
    load();
    EXPECT_EQ(rules_->availableReward, 1);
    EXPECT_TRUE(window_open());
    EXPECT_TRUE(window->readyToClaim);
    EXPECT_TRUE(tiles[0].current->active_self());
    EXPECT_EQ(tiles[0].ui->state, DailyRewardState::UNCLAIMED_AVAILABLE);
    EXPECT_TRUE(claim->game_object().active_self());
    EXPECT_FALSE(close->game_object().active_self());
    EXPECT_EQ(time_due->text, "You can claim your reward!");
    EXPECT_EQ(days_left->text, "7");
    // The start-up tile carries the last day of the cycle.
    EXPECT_EQ(tiles.back().ui->textDay->text, "Day 7");
    EXPECT_EQ(tiles.back().ui->textReward->text, "Car");
}

TEST_F(DailyRewardTest, ClaimPaysOnceCountsTheCoinsUpAndSavesTheDay) {
    prefs().set_int(game::keys::kGetCoins, 1000);
    load();
    ASSERT_EQ(coins_text->text, "1000");
    claim->click();

    EXPECT_EQ(prefs().get_int(game::keys::kGetCoins), 1100);
    EXPECT_EQ(prefs().get_int(game::keys::kLastReward), 1);
    // Compared with the rules' own time and not with `clock`, because the rules also count the
    // game time that has passed since the clock was read.
    EXPECT_EQ(prefs().get_string(game::keys::kLastRewardTime),
              platform::format_o(rules_->current_time()));
    EXPECT_EQ(window->textReward->text, "100");
    // The first entry is taken before any frame runs, so it shows that the display still holds the
    // old balance although the preferences already hold 1100.
    std::vector<std::string> shown{coins_text->text};
    for (int step = 0; step < 2; ++step) {
        // Each wait is one step of the count-up. The 100 coins arrive in two halves, so the text
        // goes from 1000 to 1050 and then to 1100.
        world.step_seconds(game::DailyRewardsInterface::kCountWait);
        shown.push_back(coins_text->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1000", "1050", "1100"}));
    // More time passes to show that the count stops at the new balance and does not run past it.
    world.step_seconds(0.5);
    EXPECT_EQ(coins_text->text, "1100");
    EXPECT_TRUE(window_open()) << "the window stays until closed";

    // Claimed: tick and coins on day 1, the countdown moves to day 2, close replaces claim.
    EXPECT_EQ(tiles[0].ui->state, DailyRewardState::CLAIMED);
    EXPECT_TRUE(tiles[0].tick->active_self());
    EXPECT_TRUE(tiles[0].coins->active_self());
    EXPECT_FALSE(tiles[0].reward_text->active_self());
    EXPECT_FALSE(tiles[0].current->active_self());
    EXPECT_TRUE(tiles[1].marker->active_self());
    // Compares the objects and not their texts: the interface must now be writing to the countdown
    // inside the day 2 tile.
    EXPECT_EQ(window->timeText.get(), tiles[1].countdown.get());
    EXPECT_FALSE(claim->game_object().active_self());
    EXPECT_TRUE(close->game_object().active_self());

    // A second claim the same day is refused and pays nothing.
    rules_->ClaimPrize();
    EXPECT_EQ(errors_containing("Error! The player is trying to claim the same reward twice."), 1);
    EXPECT_EQ(prefs().get_int(game::keys::kGetCoins), 1100);
    EXPECT_EQ(prefs().get_int(game::keys::kLastReward), 1);

    close->click();
    EXPECT_FALSE(window_open());
}

TEST_F(DailyRewardTest, TheTickFillsInAboutASecondOfGameTime) {
    // Day 1 claimed 30 hours ago makes day 2 claimable, so the tick under test is the one in
    // tiles[1].
    claimed(1, 30);
    load();
    claim->click();
    auto* fill = tiles[1].tick->get_component<platform::Image>();
    EXPECT_TRUE(tiles[1].tick->active_self());
    world.step_seconds(0.5);
    // The band around one half leaves room for the length of single frames while still ruling out
    // a tick that is full at once or has not started.
    EXPECT_GT(fill->fill_amount(), 0.3f);
    EXPECT_LT(fill->fill_amount(), 0.7f);
    // 1.1 seconds have now passed in all. The fill must be exactly 1, so it has to stop there
    // although time went on.
    world.step_seconds(0.6);
    EXPECT_FLOAT_EQ(fill->fill_amount(), 1);
}

struct CycleCase {
    int claimed_day;
    double hours_ago;
    int available;     // the day claimable now, 0 for none
    bool window_open;  // the window opens by itself only with a claimable day
    friend void PrintTo(const CycleCase& c, std::ostream* os) {
        *os << "day " << c.claimed_day << " claimed " << c.hours_ago << " h ago";
    }
};

class DailyRewardCycleTest : public DailyRewardTest,
                             public ::testing::WithParamInterface<CycleCase> {};

TEST_P(DailyRewardCycleTest, TheHoursSinceTheLastClaimChooseTheDay) {
    const CycleCase c = GetParam();
    claimed(c.claimed_day, c.hours_ago);
    load();
    EXPECT_EQ(rules_->availableReward, c.available);
    EXPECT_EQ(window_open(), c.window_open);
    EXPECT_EQ(claim->game_object().active_self(), c.available > 0);
    // The counter in the window reads the saved day: 7 minus it.
    if (c.window_open) {
        // The counter follows the saved day even when the cycle starts over: with day 3 saved and
        // 48 hours gone, day 1 is on offer but the text is still 4, since the saved day changes
        // only with a claim.
        EXPECT_EQ(days_left->text, std::to_string(7 - c.claimed_day));
    }
    for (const Tile& t : tiles) {
        // A cycle that starts over shows no ticks at all; otherwise every day up to the saved one
        // is ticked. With day 6 saved and day 7 on offer, days 1 to 6 have ticks. When nothing is
        // on offer `available` is 0, which matches no tile, so no tile is marked as current.
        const bool ticked = c.available != 1 && t.ui->day <= c.claimed_day;
        EXPECT_EQ(t.tick->active_self(), ticked) << "day " << t.ui->day;
        EXPECT_EQ(t.current->active_self(), t.ui->day == c.available) << "day " << t.ui->day;
    }
}

// The rows sit on both sides of each limit. Below 24 hours nothing is on offer, from 24 to just
// under 48 it is the next day, and from 48 on it is day 1. 23.99 hours is 36 seconds short, far
// more than the one frame that load() runs. After day 7 there is no day 8, so 30 hours also leads
// to day 1.
INSTANTIATE_TEST_SUITE_P(Cycle, DailyRewardCycleTest,
                         ::testing::Values(CycleCase{3, 10, 0, false},  // same day: nothing
                                           CycleCase{3, 23.99, 0, false},
                                           CycleCase{3, 24, 4, true},  // the next day
                                           CycleCase{3, 30, 4, true}, CycleCase{3, 47.99, 4, true},
                                           CycleCase{3, 48, 1, true},  // a missed day: day 1 again
                                           CycleCase{3, 50, 1, true}, CycleCase{6, 30, 7, true},
                                           CycleCase{7, 30, 1, true},  // after the last day
                                           CycleCase{7, 500, 1, true}));

TEST_F(DailyRewardTest, TenHoursAfterAClaimTheNextTileCountsDown) {
    // Day 3 was the last claim, so the waiting tile is day 4 at index 3, with 24 - 10 = 14 hours
    // to go.
    claimed(3, 10);
    load();
    EXPECT_FALSE(window_open());
    EXPECT_TRUE(tiles[3].marker->active_self());
    for (int i = 0; i < kDays; ++i)
        if (i != 3) {
            EXPECT_FALSE(tiles[static_cast<std::size_t>(i)].marker->active_self()) << "tile " << i;
        }
    // One frame of real time has passed since the clock was read.
    EXPECT_EQ(tiles[3].countdown->text, "13:59:59");
    EXPECT_EQ(time_due->text, "Come back in 13:59:59 for your next reward");
    world.step_seconds(1);
    EXPECT_EQ(tiles[3].countdown->text, "13:59:58");
}

TEST_F(DailyRewardTest, WhenTheCountdownRunsOutTheNextDayBecomesClaimable) {
    // Two seconds are 2/3600 of an hour. After the first frame slightly less than two remain, and
    // as fractions are dropped the text reads 00:00:01.
    claimed(3, 24 - 2.0 / 3600);  // two seconds to go
    load();
    ASSERT_EQ(rules_->availableReward, 0);
    EXPECT_EQ(tiles[3].countdown->text, "00:00:01");
    // No reload happens here: the running scene itself has to notice that the wait is over and
    // refresh the tiles and buttons.
    world.step_seconds(2.1);
    EXPECT_EQ(rules_->availableReward, 4);
    EXPECT_TRUE(window->readyToClaim);
    EXPECT_TRUE(tiles[3].current->active_self());
    EXPECT_FALSE(tiles[3].marker->active_self());
    EXPECT_TRUE(claim->game_object().active_self());
    EXPECT_EQ(time_due->text, "You can claim your reward!");
    EXPECT_FALSE(window_open()) << "the window opens by itself only when the menu is shown";

    // The stepped seconds never reached `clock`, and a new scene starts from it again. Without
    // this the claim would still be two seconds short of 24 hours after the reload.
    clock = platform::add_seconds(clock, 3);
    world.load_scene("NewMainMenu");
    tiles.clear();
    world.step();
    EXPECT_TRUE(window_open());
    claim->click();
    EXPECT_EQ(prefs().get_int(game::keys::kLastReward), 4);
    // The balance started empty, so the 400 coins of day 4 are all there is.
    EXPECT_EQ(prefs().get_int(game::keys::kGetCoins), 400);
}

TEST_F(DailyRewardTest, AfterTheLastTileIsClaimedOnlyTheStatusTextCountsDown) {
    claimed(kDays, 1);
    load();
    for (const Tile& t : tiles) EXPECT_FALSE(t.marker->active_self());
    // Day 7 has no tile after it, so the interface holds no tile text to write to and must cope
    // with the empty reference.
    EXPECT_FALSE(window->timeText);
    EXPECT_EQ(time_due->text, "Come back in 22:59:59 for your next reward");
}

TEST_F(DailyRewardTest, ARewardWithoutCoinsNamesItselfAndPaysNothing) {
    prefs().set_int(game::keys::kGetCoins, 250);
    // Day 6 is saved and 30 hours have passed, so the claim is for day 7, the car.
    claimed(kCarDay - 1, 30);
    load();
    claim->click();
    EXPECT_EQ(window->textReward->text, "You got Car!");
    EXPECT_TRUE(world.log().contains("Idhar"));
    EXPECT_EQ(prefs().get_int(game::keys::kGetCoins), 250);
    EXPECT_EQ(prefs().get_int(game::keys::kLastReward), kCarDay);
}

TEST_F(DailyRewardTest, ACoinTextThatIsNoNumberCountsUpFromTheBalance) {
    prefs().set_int(game::keys::kGetCoins, 1000);
    load();
    coins_text->text = "lots";
    claim->click();
    // The count falls back to the balance from before the payment. Had it used the balance after
    // it, the text would start at 1100 and nothing would count up.
    EXPECT_EQ(coins_text->text, "1000");
    world.step_seconds(1);
    EXPECT_EQ(coins_text->text, "1100");
}

TEST_F(DailyRewardTest, TheDebugOffsetMovesTheClockAndIsSavedWithTheClaim) {
    claimed(2, 1);
    load();
    ASSERT_EQ(rules_->availableReward, 0);
    // The claim is one hour old, so 24 more hours make it 25, inside the span from 24 to 48 in
    // which the next day, 3, is on offer.
    rules_->advance_debug_time(24);
    // The offset alone is not relied on to refresh anything; this call works out the available day
    // without running a frame.
    window->UpdateUI();
    EXPECT_EQ(rules_->availableReward, 3);
    rules_->ClaimPrize();
    EXPECT_EQ(prefs().get_int(game::keys::kLastReward), 3);
    // The preference holds whole hours, while `debugTime` in the rules holds ticks.
    EXPECT_EQ(prefs().get_int(game::keys::kDebugTime), 24);
    rules_->Reset();
    EXPECT_FALSE(prefs().has_key(game::keys::kLastReward));
    EXPECT_FALSE(prefs().has_key(game::keys::kLastRewardTime));
    EXPECT_FALSE(prefs().has_key(game::keys::kDebugTime));
}

// Hours beyond the calendar would overflow the clock arithmetic: they are read as its whole
// span, either way, and a claim saves the offset that was used.
TEST_F(DailyRewardTest, ASavedDebugOffsetBeyondTheCalendarIsClampedToIt) {
    // 3,652,058 days lie between the first and the last date; times 24, plus the 23 whole hours of
    // the last day, gives 87,649,415.
    constexpr int kSpan = 87'649'415;  // whole hours from 0001-01-01 to 9999-12-31
    struct Row {
        int saved;
        int read;
    };
    // The rows cover both ends of int and, with kSpan + 1, the first value past the limit. INT_MIN
    // must end at the negative limit.
    for (const Row row : {Row{256'204'779, kSpan}, Row{INT_MAX, kSpan}, Row{INT_MIN, -kSpan},
                          Row{kSpan + 1, kSpan}}) {
        SCOPED_TRACE(row.saved);
        // Set again for each row, because the claim at the end of a row replaces both the saved
        // day and its time.
        claimed(2, 30);
        prefs().set_int(game::keys::kDebugTime, row.saved);
        tiles.clear();
        load();
        EXPECT_EQ(errors_containing("Daily reward: saved debug offset"), 1);
        rules_->advance_debug_time(row.read > 0 ? 1 : -1);  // stays at the end of the calendar
        // The hours are widened to 64 bits before the multiplication, as the product in ticks does
        // not fit in an int.
        EXPECT_EQ(rules_->debugTime, int64_t{row.read} * LocalDateTime::kTicksPerHour);
        if (row.read > 0) {  // that far ahead the claim is days old: day 1 pays
            ASSERT_EQ(rules_->availableReward, 1);
            rules_->ClaimPrize();
            // The clamped value is saved and not the damaged one, so the next load finds an offset
            // within range.
            EXPECT_EQ(prefs().get_int(game::keys::kDebugTime), row.read);
            // Even at the far end of the calendar the claim must save a time that can be read
            // back.
            EXPECT_TRUE(platform::parse_o(prefs().get_string(game::keys::kLastRewardTime)));
        }
        world.log().clear();
    }
}

// A claim time that cannot be trusted: none of these may pay now, and the cycle goes on with the
// next day 24 hours later.
struct DamagedCase : testing_support::NamedCase {
    // Receives the clock as well, so a case can place its time relative to now instead of writing
    // a fixed date.
    std::function<void(platform::Preferences&, const LocalDateTime&)> store;
};

class DailyRewardDamagedTest : public DailyRewardTest,
                               public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DailyRewardDamagedTest, NothingIsPaidNowAndTheNextDayFollowsADayLater) {
    // The day itself is sound; only the time is damaged. That is why day 3 must follow and the
    // cycle does not fall back to day 1.
    prefs().set_int(game::keys::kLastReward, 2);
    GetParam().store(prefs(), clock);
    load();
    EXPECT_EQ(rules_->availableReward, 0);
    EXPECT_FALSE(window_open());
    EXPECT_EQ(errors_containing("Daily reward: saved claim time"), 1);
    // The damaged value is replaced by the time it was found.
    const auto saved = platform::parse_o(prefs().get_string(game::keys::kLastRewardTime));
    ASSERT_TRUE(saved);
    // The stored time is exactly the clock's, which gives the wait a definite start: 24 hours from
    // here.
    EXPECT_EQ(*saved, clock);
    EXPECT_EQ(prefs().get_int(game::keys::kLastReward), 2);

    // The next menu visit a day later offers day 3.
    clock = platform::add_hours(clock, 24);
    world.load_scene("NewMainMenu");
    tiles.clear();
    world.step();
    EXPECT_EQ(rules_->availableReward, 3);
    EXPECT_TRUE(window_open());
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, DailyRewardDamagedTest,
    ::testing::Values(
        DamagedCase{"Garbage",
                    [](auto& p, auto&) { p.set_string(game::keys::kLastRewardTime, "yesterday"); }},
        DamagedCase{"OutOfRangeMonth",
                    [](auto& p, auto&) {
                        p.set_string(game::keys::kLastRewardTime,
                                     "2026-13-23T12:00:00.0000000+01:00");
                    }},
        DamagedCase{"Truncated",
                    [](auto& p, auto&) {
                        p.set_string(game::keys::kLastRewardTime, "2026-12-22T12:00:00");
                    }},
        DamagedCase{"StoredAsANumber",
                    [](auto& p, auto&) { p.set_int(game::keys::kLastRewardTime, 5); }},
        DamagedCase{"AheadOfTheClock",
                    [](auto& p, auto& now) {
                        p.set_string(game::keys::kLastRewardTime,
                                     platform::format_o(platform::add_hours(now, 30)));
                    }}),
    testing_support::case_name);

TEST_F(DailyRewardTest, AClockSetBackCannotPayTwice) {
    load();
    claim->click();
    ASSERT_EQ(prefs().get_int(game::keys::kLastReward), 1);
    // Back 30 hours: the claim now lies ahead of the clock.
    clock = platform::add_hours(clock, -30);
    world.load_scene("NewMainMenu");
    tiles.clear();
    world.step();
    EXPECT_EQ(rules_->availableReward, 0);
    // Calls the rules directly, because the refusal must not depend on the claim button being
    // hidden.
    rules_->ClaimPrize();
    EXPECT_EQ(prefs().get_int(game::keys::kLastReward), 1);
    EXPECT_EQ(prefs().get_int(game::keys::kGetCoins), 100);
}

TEST_F(DailyRewardTest, ASavedDayOutsideTheCycleIsReadAsItsNearestEnd) {
    struct Row {
        int saved;
        int available;
    };
    // 99 is read as day 7, after which the cycle starts over, and -4 is read as day 0, after which
    // day 1 follows. Both ends therefore lead to day 1.
    for (const Row row : {Row{99, 1}, Row{-4, 1}}) {
        SCOPED_TRACE(row.saved);
        claimed(row.saved, 30);
        tiles.clear();
        load();
        EXPECT_EQ(rules_->availableReward, row.available);
        EXPECT_EQ(errors_containing("Daily reward: saved reward day"), 1);
        claim->click();
        EXPECT_EQ(prefs().get_int(game::keys::kLastReward), row.available);
        world.log().clear();
    }
}

TEST_F(DailyRewardTest, AnEmptyCycleOffersNothing) {
    world.scenes.add("Empty", [this](platform::Scene& scene) {
        build(scene);
        // The builder makes its tiles from the list, so the list can only be emptied after build()
        // has run.
        rules_->rewards.clear();
    });
    world.load_scene("Empty");
    world.step(3);
    EXPECT_EQ(rules_->availableReward, 0);
    EXPECT_FALSE(window_open());
    // Asking for a day that the list does not have must give a blank reward and not read past the
    // end.
    EXPECT_TRUE(rules_->GetReward(1).unit.empty());
    rules_->ClaimPrize();
    EXPECT_FALSE(prefs().has_key(game::keys::kLastReward));
}

// The authored window: on a first run it opens with day 1 claimable; the claim pays, the coins of
// the claimed tile fly to the counter and go, and the next tile counts down.
TEST(DailyRewardPrefabTest, TheAuthoredWindowPaysDayOneAndCountsDown) {
    platform::set_local_clock([] { return at(23, 12); });
    testing_support::TestWorld world(
        platform::WorldConfig{.data_dir = {}, .asset_dir = TOLVANEER_ASSET_DIR, .seed = 0});
    // An empty scene is enough here, because the panel comes from the prefab.
    world.scenes.add("NewMainMenu", [](platform::Scene&) {});
    world.load_scene("NewMainMenu");
    world.step();
    GameObject* prefab = platform::load_prefab(world, "menu/daily_reward");
    ASSERT_NE(prefab, nullptr) << world.log().lines(platform::LogLevel::Error).front();
    GameObject& panel = world.instantiate(*prefab);
    EXPECT_FALSE(panel.active_self()) << "the menu shows the panel after its first seconds";
    // The prefab comes switched off, so the test does the menu's part and then runs a frame for
    // the window to start up.
    panel.set_active(true);
    world.step();
    auto* window = panel.get_component<game::DailyRewardsInterface>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->dailyRewardsUI.size(), 7u);
    EXPECT_TRUE(window->canvas->game_object().active_self());
    ASSERT_TRUE(window->buttonClaim->can_click());
    window->buttonClaim->click();
    EXPECT_EQ(world.prefs().get_int(game::keys::kGetCoins), 100);
    EXPECT_EQ(world.prefs().get_int(game::keys::kLastReward), 1);
    EXPECT_TRUE(window->buttonClose->can_click());
    const auto& coins = window->dailyRewardsUI[0]->coinParent;
    ASSERT_TRUE(coins->active_self());
    // Checked before time passes; without it the later check for zero coins would also pass if
    // none had ever been made.
    EXPECT_GT(coins->transform().child_count(), 0u);
    world.step_seconds(3);
    EXPECT_EQ(coins->transform().child_count(), 0u) << "every coin reached the counter";
    EXPECT_EQ(window->Coinstext->text, "100");
    EXPECT_EQ(
        window->timeText.get(),
        window->dailyRewardsUI[1]->tomorrowImg->get_component_in_children<platform::Text>(true));
    // Slightly more than three seconds have gone since the claim, and the fraction is dropped, so
    // the text is 23:59:56 and not 23:59:57.
    EXPECT_EQ(window->timeText->text, "23:59:56");
    window->buttonCloseWindow->click();
    EXPECT_FALSE(window->canvas->game_object().active_self());
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(world.log().lines(platform::LogLevel::Error).empty())
        << world.log().lines(platform::LogLevel::Error).front();
    platform::set_local_clock(nullptr);
}

// In the menu scene the panel shows three seconds after the first frame, and on a first run the
// window opens with day 1.
TEST(DailyRewardPrefabTest, TheMenuShowsTheWindowThreeSecondsIn) {
    platform::set_local_clock([] { return at(23, 12); });
    testing_support::TestWorld world(
        platform::WorldConfig{.data_dir = {}, .asset_dir = TOLVANEER_ASSET_DIR, .seed = 0});
    std::string error;
    ASSERT_TRUE(platform::use_json_assets(world, error)) << error;
    world.load_scene("NewMainMenu");
    world.step();
    world.step_seconds(2.5);
    // Half a second early the search finds nothing, as the panel is still off; one second later,
    // at about 3.5 seconds, it must find it.
    EXPECT_EQ(world.find_object_of_type<game::DailyRewardsInterface>(), nullptr);
    world.step_seconds(1);
    auto* window = world.find_object_of_type<game::DailyRewardsInterface>();
    ASSERT_NE(window, nullptr);
    // Checks the whole chain of parents, since an open window under a hidden panel would not be
    // seen.
    EXPECT_TRUE(window->canvas->game_object().active_in_hierarchy());
    EXPECT_TRUE(window->buttonClaim->can_click());
    window->buttonClaim->click();
    EXPECT_EQ(world.prefs().get_int(game::keys::kGetCoins), 100);
    // The menu's own counters, on the main panel and in the showroom, follow the claim at once.
    const auto* menu = world.find_object_of_type<game::MMController>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->coinstext->text, "100");
    EXPECT_EQ(menu->coinstextCar->text, "100");
    platform::set_local_clock(nullptr);
}

TEST(DailyRewardAnimationTest, ACoinChimesFliesToTheCounterAfterItsDelayAndIsRemoved) {
    testing_support::TestWorld world;
    GameObject& counter = world.create_object("Counter");
    counter.transform().set_position({100, 0, 0});
    GameObject& coin = world.create_object("Coin");
    auto& anim = coin.add_component<game::DailyRewardAnimation>();
    anim.coinTransform = counter;
    anim.speed = 60;
    anim.delay = 0.5f;
    // The Ref turns false once the object is destroyed. `coin` and `anim` are plain references, so
    // they must not be used after the coin has gone.
    const Ref<GameObject> coin_ref(coin);
    // 0.4 seconds is inside the delay of 0.5, so the coin must not have moved; the next step
    // brings the total to 0.6 and the flight begins.
    world.step_seconds(0.4);
    EXPECT_FALSE(anim.hasTransform);
    EXPECT_FLOAT_EQ(coin.transform().position().x, 0);
    world.step_seconds(0.2);
    EXPECT_TRUE(anim.hasTransform);
    world.step_seconds(0.5);
    EXPECT_GT(coin.transform().position().x, 20);
    world.step_seconds(2);
    EXPECT_FALSE(coin_ref) << "within 5 units of the counter the coin goes";
}

TEST(DailyRewardAnimationTest, WithoutATargetTheCoinStays) {
    testing_support::TestWorld world;
    GameObject& coin = world.create_object("Coin");
    // The target is left unset on purpose: the coin must neither start its flight nor be removed.
    auto& anim = coin.add_component<game::DailyRewardAnimation>();
    const Ref<GameObject> coin_ref(coin);
    world.step_seconds(3);
    EXPECT_FALSE(anim.hasTransform);
    EXPECT_TRUE(coin_ref);
}

}  // namespace
