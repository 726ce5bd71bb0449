/*
 * Turns the state of the reward rules into the window's tiles, buttons and countdown. UpdateUI is
 * the centre: it has the rules check themselves, gives each tile a state, moves the countdown
 * marker and sets readyToClaim. While that flag is false, update compares the time left every
 * frame and calls UpdateUI again once the reward is due. Claims come back through the onClaimPrize
 * listener, which saves the coins and starts the count-up. Listeners live from on_enable to
 * on_disable; button handlers are bound in start.
 */
#include "menu/daily_rewards_interface.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include "core/saved_state.h"
#include "menu/daily_reward_ui.h"
#include "menu/daily_rewards.h"
#include "menu/days_left_counter.h"
#include "menu/mm_controller.h"
#include "platform/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/util/number_text.h"
#include "platform/world.h"

namespace game {

namespace {

// Hours added by the "advance day" button, since the debug offset moves in whole hours.
constexpr int kDebugDay = 24;

// "hh:mm:ss" of whole seconds, the hours not wrapped at a day: the {0:D2}:{1:D2}:{2:D2} clock.
std::string clock_text(int64_t seconds) {
    // The sign is taken off first so that it stands once in front instead of in each part: -3661
    // gives "-01:01:01". Negating cannot overflow for values from whole_seconds, which stay within
    // 9.0e18.
    const bool negative = seconds < 0;
    const int64_t s = negative ? -seconds : seconds;
    // Capped before the narrowing cast, because a very large number of seconds still holds more
    // hours than an int can.
    const int hours =
        static_cast<int>(std::min<int64_t>(s / 3600, std::numeric_limits<int>::max()));
    return std::string(negative ? "-" : "") + platform::two_digits(hours) + ":" +
           platform::two_digits(static_cast<int>(s / 60 % 60)) + ":" +
           platform::two_digits(static_cast<int>(s % 60));
}

// Drops the fraction towards zero, so 59.9 gives 59 and -0.5 gives 0. The clamp comes before the
// cast because converting a double outside the int64_t range is undefined.
int64_t whole_seconds(double seconds) {
    constexpr double kLimit = 9.0e18;
    return static_cast<int64_t>(std::clamp(std::trunc(seconds), -kLimit, kLimit));
}

// The coin text as a decimal integer, or nothing when it is not one.
std::optional<int> read_count(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse has to use up the whole text: "120" is accepted, while "120 coins", " 120" and a
    // number too large for int give nothing.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Adds in 64 bits and stops at the ends of int instead of wrapping: 2147483600 + 100 gives
// 2147483647.
int add_coins(int total, int amount) {
    const int64_t sum = static_cast<int64_t>(total) + amount;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

TOLVANEER_DESCRIBE(DailyRewardsInterface, "DailyRewardsInterface") {
    d.field("canvas", &DailyRewardsInterface::canvas)
        .field("dailyRewardPrefab", &DailyRewardsInterface::dailyRewardPrefab)
        .field("Coinstext", &DailyRewardsInterface::Coinstext)
        .field("isDebug", &DailyRewardsInterface::isDebug)
        .field("panelDebug", &DailyRewardsInterface::panelDebug)
        .field("buttonAdvanceDay", &DailyRewardsInterface::buttonAdvanceDay)
        .field("buttonAdvanceHour", &DailyRewardsInterface::buttonAdvanceHour)
        .field("buttonReset", &DailyRewardsInterface::buttonReset)
        .field("buttonReloadScene", &DailyRewardsInterface::buttonReloadScene)
        .field("panelReward", &DailyRewardsInterface::panelReward)
        .field("textReward", &DailyRewardsInterface::textReward)
        .field("buttonCloseReward", &DailyRewardsInterface::buttonCloseReward)
        .field("imageReward", &DailyRewardsInterface::imageReward)
        .field("buttonClaim", &DailyRewardsInterface::buttonClaim)
        .field("buttonClose", &DailyRewardsInterface::buttonClose)
        .field("buttonCloseWindow", &DailyRewardsInterface::buttonCloseWindow)
        .field("textTimeDue", &DailyRewardsInterface::textTimeDue)
        .field("dailyRewardsGroup", &DailyRewardsInterface::dailyRewardsGroup)
        .field("scrollRect", &DailyRewardsInterface::scrollRect)
        .field("readyToClaim", &DailyRewardsInterface::readyToClaim)
        .field("isRewardAvailableNow", &DailyRewardsInterface::isRewardAvailableNow)
        .field("dailyRewardGo", &DailyRewardsInterface::dailyRewardGo)
        .field("dailyRewardsUI", &DailyRewardsInterface::dailyRewardsUI)
        .field("remDaysText", &DailyRewardsInterface::remDaysText)
        .operation("UpdateUI", &DailyRewardsInterface::UpdateUI)
        .operation("OnClaimPrize", &DailyRewardsInterface::OnClaimPrize)
        .operation("CheckTimeDifference", &DailyRewardsInterface::CheckTimeDifference)
        .operation("SnapToReward", &DailyRewardsInterface::SnapToReward)
        .routine("count_up", &DailyRewardsInterface::count_up);
}

void DailyRewardsInterface::awake() {
    show(canvas, false);
    dailyRewards = get_component<DailyRewards>();
}

// Looks the rules up again if awake found none. Each handler holds a Ref to this component and
// tests it before the call, and the tokens are kept because on_disable needs them to remove
// exactly these two listeners.
void DailyRewardsInterface::on_enable() {
    if (!dailyRewards) dailyRewards = get_component<DailyRewards>();
    if (!dailyRewards) return;
    const platform::Ref<DailyRewardsInterface> self(*this);
    claim_token_ = dailyRewards->onClaimPrize.add_listener([self](int day) {
        if (self) self->OnClaimPrize(day);
    });
    initialize_token_ =
        dailyRewards->onInitialize.add_listener([self](bool error, std::string message) {
            if (self) self->OnInitialize(error, std::move(message));
        });
}

// Without this removal, disabling and enabling the window again would leave two listeners, and one
// claim would then add its coins twice.
void DailyRewardsInterface::on_disable() {
    if (!dailyRewards) return;
    dailyRewards->onClaimPrize.remove_listener(claim_token_);
    dailyRewards->onInitialize.remove_listener(initialize_token_);
}

void DailyRewardsInterface::start() {
    if (dailyRewardGo && dailyRewards) {
        if (auto* tile = dailyRewardGo->get_component<DailyRewardUI>()) {
            // Day n is element n - 1, so the size of the cycle is also its last day. The tile gets
            // its day and reward before Initialize, and before UpdateUI below compares days.
            const int last = static_cast<int>(dailyRewards->rewards.size());
            tile->day = last;
            tile->reward = dailyRewards->GetReward(last);
            tile->Initialize();
        }
    }
    show(panelDebug, isDebug);
    if (Coinstext) Coinstext->text = platform::to_text(world().prefs().get_int(keys::kGetCoins, 0));
    show(buttonClose, false);
    bind_buttons();
    UpdateUI();
}

// A button that is not set is skipped. The handlers are added without keeping tokens, so this has
// to run only once per window, as it does from start; a second run would make one press act twice.
void DailyRewardsInterface::bind_buttons() {
    const platform::Ref<DailyRewardsInterface> self(*this);
    const auto bind = [&](const ButtonRef& button, auto action) {
        if (button)
            button->onClick.add_listener([self, action] {
                if (self) action(*self);
            });
    };
    bind(buttonClaim, [](DailyRewardsInterface& w) {
        if (w.dailyRewards) w.dailyRewards->ClaimPrize();
        // UpdateUI sets this flag again from the checked rules, but returns early when there are
        // none; then the value set here stands.
        w.readyToClaim = false;
        w.UpdateUI();
    });
    bind(buttonCloseReward, [](DailyRewardsInterface& w) {
        show(w.panelReward, false);
        w.close_window();
    });
    bind(buttonClose, [](DailyRewardsInterface& w) { w.close_window(); });
    bind(buttonCloseWindow, [](DailyRewardsInterface& w) { w.close_window(); });
    bind(buttonAdvanceDay, [](DailyRewardsInterface& w) {
        // UpdateUI follows at once, so the rules are checked against the moved clock and the tiles
        // show the result.
        if (w.dailyRewards) w.dailyRewards->advance_debug_time(kDebugDay);
        w.UpdateUI();
    });
    bind(buttonAdvanceHour, [](DailyRewardsInterface& w) {
        if (w.dailyRewards) w.dailyRewards->advance_debug_time(1);
        w.UpdateUI();
    });
    bind(buttonReset, [](DailyRewardsInterface& w) {
        if (!w.dailyRewards) return;
        w.dailyRewards->Reset();
        w.dailyRewards->clear_debug_time();
    });
    bind(buttonReloadScene,
         [](DailyRewardsInterface& w) { w.world().load_scene(w.world().active_scene_name()); });
}

void DailyRewardsInterface::close_window() { show(canvas, false); }

// Recomputes everything shown from the rules. With lastReward 3 and availableReward 4, tiles 1 to
// 3 become claimed, 4 available and 5 onwards unavailable. With nothing available and lastReward
// 4, tiles 1 to 4 are claimed and the rest unavailable.
void DailyRewardsInterface::UpdateUI() {
    if (!dailyRewards) return;
    DailyRewards& rules = *dailyRewards;
    // Has to come first: the loop below reads availableReward and lastReward, which this check
    // brings up to date.
    rules.CheckRewards();
    isRewardAvailableNow = false;
    for (const auto& tile : dailyRewardsUI) {
        if (!tile) continue;
        // Tested before the comparison with lastReward, because the claimable day usually lies
        // after the last claimed one and would otherwise count as unavailable.
        if (tile->day == rules.availableReward) {
            tile->state = DailyRewardState::UNCLAIMED_AVAILABLE;
            isRewardAvailableNow = true;
        } else if (tile->day > rules.lastReward) {
            tile->state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
        } else {
            tile->state = DailyRewardState::CLAIMED;
        }
        tile->Refresh();
    }
    debug_log("time difference:" + clock_text(whole_seconds(rules.GetTimeDifference())));
    // Reads the tile states, so it can only run after the loop has set them.
    place_next_day_marker();
    show(buttonClaim, isRewardAvailableNow);
    show(buttonClose, !isRewardAvailableNow);
    if (isRewardAvailableNow) {
        SnapToReward();
        if (textTimeDue) textTimeDue->text = "You can claim your reward!";
    }
    // True stops the per-frame countdown in CheckTimeDifference; false lets it run.
    readyToClaim = isRewardAvailableNow;
    // show_countdown is only called with time left, so its whole seconds are never -1. This forces
    // the next call to write the text, which is needed when timeText has just moved to another
    // tile.
    shown_countdown_ = -1;
}

// Walks the claimed tiles in day order, each one passing the marker on to its successor, so the
// last claimed tile decides where it ends. With days 1 and 2 claimed, tile 1 shows the marker of
// tile 2, then tile 2 shows that of tile 3 and hides its own; timeText is left on tile 3.
void DailyRewardsInterface::place_next_day_marker() {
    if (isRewardAvailableNow) {
        for (const auto& tile : dailyRewardsUI)
            if (tile && tile->state == DailyRewardState::UNCLAIMED_AVAILABLE)
                show(tile->tomorrowImg, false);
        return;
    }
    for (std::size_t i = 0; i < dailyRewardsUI.size(); ++i) {
        const auto& tile = dailyRewardsUI[i];
        if (!tile || tile->state != DailyRewardState::CLAIMED) continue;
        if (remDaysText) remDaysText->RefreshRemainDays();
        timeText
            .reset();  // after the last tile there is no next one: textTimeDue alone counts down
        if (i + 1 < dailyRewardsUI.size() && dailyRewardsUI[i + 1]) {
            const auto& marker = dailyRewardsUI[i + 1]->tomorrowImg;
            show(marker, true);
            if (marker) timeText = marker->get_component_in_children<platform::Text>(true);
        }
        // Takes back the marker that the previous claimed tile has just shown on this one.
        show(tile->tomorrowImg, false);
    }
}

void DailyRewardsInterface::update() { CheckTimeDifference(); }

// Runs every frame, but does nothing while a reward waits to be claimed or the cycle is empty.
// Exactly zero seconds left already counts as due.
void DailyRewardsInterface::CheckTimeDifference() {
    if (readyToClaim || !dailyRewards || dailyRewards->rewards.empty()) return;
    const double left = dailyRewards->GetTimeDifference();
    if (left > 0) {
        show_countdown(left);
        return;
    }
    // Only provisional: UpdateUI replaces it with whether a tile matches the available day.
    readyToClaim = true;
    UpdateUI();
    SnapToReward();
}

void DailyRewardsInterface::show_countdown(double seconds) {
    const int64_t whole = whole_seconds(seconds);
    // 59.9 and 59.1 seconds both give 59, so the texts are built once for that second and not on
    // every frame.
    if (whole == shown_countdown_) return;
    shown_countdown_ = whole;
    const std::string clock = clock_text(whole);
    if (timeText) timeText->text = clock;
    if (textTimeDue) textTimeDue->text = "Come back in " + clock + " for your next reward";
}

// Scrolls to the tile after the last claimed day. Tiles are in day order from index 0, so
// lastReward 3 picks index 3, the tile of day 4; lastReward 7 with seven tiles is held at index 6.
// The empty list is ruled out first, as size() - 1 would wrap around.
void DailyRewardsInterface::SnapToReward() {
    if (dailyRewardsGroup) dailyRewardsGroup->refresh();
    if (!scrollRect || !scrollRect->content || dailyRewardsUI.empty() || !dailyRewards) return;
    const std::size_t index = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(dailyRewards->lastReward, 0)), dailyRewardsUI.size() - 1);
    const auto& tile = dailyRewardsUI[index];
    const std::size_t children = scrollRect->content->transform().child_count();
    if (!tile || children == 0) return;
    // The position is the tile's place among its siblings: index 3 of 7 children gives about 0.43.
    // The check for no children above keeps this from dividing by zero.
    scrollRect->set_horizontal_normalized_position(
        static_cast<float>(tile->transform().sibling_index()) / static_cast<float>(children));
}

// A reward of 1 or more is paid in coins; a lower amount only shows the reward's unit as text and
// changes no balance.
void DailyRewardsInterface::OnClaimPrize(int day) {
    if (!dailyRewards) return;
    const Reward reward = dailyRewards->GetReward(day);
    if (imageReward) imageReward->sprite = reward.sprite;
    if (reward.reward >= 1) {
        if (textReward) textReward->text = platform::to_text(reward.reward);
        auto& prefs = world().prefs();
        const int before = prefs.get_int(keys::kGetCoins, 0);
        // A coin text that is not a number counts up from the balance before the claim.
        const int shown = Coinstext ? read_count(Coinstext->text).value_or(before) : before;
        // Saved before UpdateCoins and count_up, since both read the balance from the preferences.
        prefs.set_int(keys::kGetCoins, add_coins(before, reward.reward));
        // The menu's and the showroom's coin counters show the new balance at once.
        if (auto* menu = world().find_object_of_type<MMController>()) menu->UpdateCoins();
        // A count-up still running would write to the same text. Its successor starts from the
        // number that was on show, so the text does not jump back.
        stop_routine(&DailyRewardsInterface::count_up);
        start_routine(&DailyRewardsInterface::count_up, shown);
    } else {
        if (textReward) textReward->text = "You got " + reward.unit + "!";
        debug_log("Idhar");
    }
}

// UpdateUI goes first because it sets readyToClaim, which decides whether the window opens. The
// last call writes the countdown at once if nothing is due yet.
void DailyRewardsInterface::OnInitialize(bool error, std::string /*message*/) {
    if (error) return;
    UpdateUI();
    show(canvas, readyToClaim);
    SnapToReward();
    CheckTimeDifference();
}

platform::Routine DailyRewardsInterface::count_up(int from) {
    const int64_t total = world().prefs().get_int(keys::kGetCoins, 0);
    // Counting in 64 bits keeps the last step from overflowing near the top of int. From 100 to a
    // total of 230 the text shows 100, 150 and 200, and the line after the loop sets 230.
    for (int64_t value = from; value <= total; value += kCountStep) {
        debug_log("yes: " + platform::to_text(static_cast<int>(value)));
        if (Coinstext) Coinstext->text = platform::to_text(static_cast<int>(value));
        co_await platform::wait_seconds(kCountWait);
    }
    // Steps of 50 can stop short of the total, and a stale text can start above it: end on it.
    if (Coinstext) Coinstext->text = platform::to_text(static_cast<int>(total));
}

}  // namespace game
