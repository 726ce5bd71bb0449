/*
 * Works out which day of the reward cycle can be claimed from two saved values, the last claimed
 * day and the time of that claim. CheckRewards() turns them into availableReward, where 0 means
 * nothing is due; ClaimPrize() announces that day, saves it and checks again, which closes the
 * claim. Time is the clock reading plus debugTime, so start() sets both before its first check.
 * Saved values that cannot be used are logged and read as usable ones.
 */
#include "menu/daily_rewards.h"

#include <algorithm>
#include <limits>

#include "core/saved_state.h"
#include "menu/daily_rewards_interface.h"
#include "platform/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/util/number_text.h"
#include "platform/world.h"

namespace game {

namespace {

using platform::LocalDateTime;

// The class and the key list must name the same preferences; a mismatch stops the build instead of
// splitting the saved progress over two keys.
static_assert(DailyRewards::LAST_REWARD_TIME == keys::kLastRewardTime);
static_assert(DailyRewards::LAST_REWARD == keys::kLastReward);
static_assert(DailyRewards::DEBUG_TIME == keys::kDebugTime);

constexpr int64_t kTicksPerHour = LocalDateTime::kTicksPerHour;
constexpr int64_t kHoursPerDay = 24;
// What a non-text value of the claim time reads as: never a date, so it counts as damaged.
constexpr std::string_view kNotAText = "(not a text)";

// Division drops the part hour, so 90 minutes give 1. The clamp comes before the cast because the
// 64-bit count may not fit an int.
int whole_hours(int64_t ticks) {
    const int64_t hours = ticks / kTicksPerHour;
    return static_cast<int>(std::clamp<int64_t>(hours, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// The widest debug offset the date arithmetic can hold: the whole calendar, either way.
constexpr int64_t kMaxDebugHours = LocalDateTime::kMaxTicks / kTicksPerHour;

// Clamping before the multiplication keeps the product within the calendar's ticks, so it cannot
// overflow.
int64_t debug_ticks(int64_t hours) {
    return std::clamp(hours, -kMaxDebugHours, kMaxDebugHours) * kTicksPerHour;
}

}  // namespace

TOLVANEER_DESCRIBE(DailyRewards, "DailyRewards") {
    d.field("days", &DailyRewards::days)
        .field("rewards", &DailyRewards::rewards)
        .field("availableReward", &DailyRewards::availableReward)
        .field("lastReward", &DailyRewards::lastReward)
        .field("keepOpen", &DailyRewards::keepOpen)
        .field("onClaimPrize", &DailyRewards::onClaimPrize)
        .operation("CheckRewards", &DailyRewards::CheckRewards)
        .operation("ClaimPrize", &DailyRewards::ClaimPrize)
        .operation("Reset", &DailyRewards::Reset);
}

void DailyRewards::start() {
    read_device_clock();
    const int saved_hours = world().prefs().get_int(DEBUG_TIME, 0);
    debugTime = debug_ticks(saved_hours);
    // Dividing back gives the saved hours exactly unless debug_ticks() had to clamp them.
    if (debugTime / kTicksPerHour != saved_hours)
        world().log().error("Daily reward: saved debug offset " + platform::to_text(saved_hours) +
                            " hours is beyond the calendar; read as " +
                            platform::to_text(whole_hours(debugTime)) + " hours");
    CheckRewards();
    // Raised after the check, so a listener that reads availableReward finds the settled value.
    onInitialize.invoke(false, "");
    debug_log("Last reward day:" + platform::to_text(world().prefs().get_int(LAST_REWARD, 0)));
}

LocalDateTime DailyRewards::current_time() const { return platform::add_ticks(now, debugTime); }

// The sum is made in 64 bits and clamped again. Only the offset in memory changes, and
// availableReward stays as it is until the next CheckRewards().
void DailyRewards::advance_debug_time(int hours) {
    debugTime = debug_ticks(debugTime / kTicksPerHour + hours);
}

// Day 0 means nothing claimed yet and is valid. In a 7-day cycle a saved 9 reads as 7 and a saved
// -2 as 0. The preference is not corrected here, so the flag keeps repeated checks from logging it
// again.
int DailyRewards::saved_last_reward() {
    const int saved = world().prefs().get_int(LAST_REWARD, 0);
    const int cycle = static_cast<int>(rewards.size());
    if (saved >= 0 && saved <= cycle) return saved;
    const int read = saved < 0 ? 0 : cycle;
    if (odd_day_reported_) return read;
    odd_day_reported_ = true;
    world().log().error("Daily reward: saved reward day " + platform::to_text(saved) +
                        " is outside the " + platform::to_text(cycle) + "-day cycle; read as day " +
                        platform::to_text(read));
    return read;
}

LocalDateTime DailyRewards::saved_claim_time(const std::string& text) {
    const LocalDateTime present = current_time();
    const auto parsed = platform::parse_o(text);
    // A time ahead of the clock is refused, which guarantees CheckRewards() an elapsed time of
    // zero or more.
    if (parsed && platform::ticks_between(*parsed, present) >= 0) return *parsed;
    world().log().error(parsed ? "Daily reward: saved claim time " + text +
                                     " lies ahead of the clock; the next "
                                     "reward is due 24 hours from now"
                               : "Daily reward: saved claim time \"" + text +
                                     "\" cannot be read; the next "
                                     "reward is due 24 hours from now");
    // Saving the replacement starts one fixed 24-hour wait; otherwise every later check would find
    // the bad value and begin the wait again.
    world().prefs().set_string(LAST_REWARD_TIME, platform::format_o(present));
    return present;
}

void DailyRewards::CheckRewards() {
    auto& prefs = world().prefs();
    const bool saved = prefs.has_key(LAST_REWARD_TIME);
    // A missing key gives an empty text, meaning a first run, while a stored value of another type
    // gives kNotAText and takes the damaged path.
    const std::string text = saved ? prefs.get_string(LAST_REWARD_TIME, kNotAText) : std::string();
    lastReward = saved_last_reward();
    const int cycle = static_cast<int>(rewards.size());
    // First run: day 1 is due at once, and lastRewardTime and days are left untouched.
    if (text.empty()) {
        availableReward = cycle > 0 ? 1 : 0;
        return;
    }

    lastRewardTime = saved_claim_time(text);
    const int64_t elapsed = platform::ticks_between(lastRewardTime, current_time());
    debug_log(" Last claim was " + platform::to_text(whole_hours(elapsed)) + " hours ago.");

    // Full 24-hour periods, not calendar dates: 23 hours give 0, 24 to 47 give 1, and 48 give 2.
    days = static_cast<int>(whole_hours(elapsed) / kHoursPerDay);  // elapsed is never negative here
    if (auto* window = get_component<DailyRewardsInterface>()) window->days = days;

    if (days == 0) {
        availableReward = 0;
    } else if (days == 1) {
        // In a 7-day cycle, last day 3 offers day 4, and last day 7 starts over at day 1.
        if (lastReward == cycle) {
            availableReward = 1;
            lastReward = 0;
        } else {
            availableReward = lastReward + 1;
            debug_log(" Player can claim prize " + platform::to_text(availableReward));
        }
    } else {
        // Two or more full days without a claim break the streak. Only the field goes back to 0;
        // the saved day stays until the next claim overwrites it.
        availableReward = 1;
        lastReward = 0;
        debug_log(" Prize reset ");
    }
    // An empty cycle would otherwise offer day 1 in the branches above, with no reward behind it.
    if (cycle == 0) availableReward = 0;
}

void DailyRewards::ClaimPrize() {
    if (availableReward >= 1) {
        // Copied before the event, so a listener that changes availableReward cannot alter which
        // day is saved.
        const int day = availableReward;
        onClaimPrize.invoke(day);
        debug_log(" Reward [" + GetReward(day).unit + "] Claimed!");
        auto& prefs = world().prefs();
        prefs.set_int(LAST_REWARD, day);
        prefs.set_string(LAST_REWARD_TIME, platform::format_o(current_time()));
        // The claim time includes the debug offset, so the offset is saved with it; without it,
        // the next start could see the claim as lying ahead of the clock.
        prefs.set_int(DEBUG_TIME, whole_hours(debugTime));
    } else {
        world().log().error("Error! The player is trying to claim the same reward twice.");
    }
    // After a claim the elapsed time is zero, so this sets availableReward to 0 and a second call
    // ends in the error above.
    CheckRewards();
}

// Days count from 1, so day 1 is rewards[0]; a day outside the cycle gives a default Reward.
Reward DailyRewards::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) return {};
    return rewards[static_cast<std::size_t>(day - 1)];
}

// Seconds until 24 hours have passed since lastRewardTime: 6 hours after a claim it is 64800. It
// relies on CheckRewards() having filled that field.
double DailyRewards::GetTimeDifference() const {
    const LocalDateTime due =
        platform::add_hours(lastRewardTime, static_cast<double>(kHoursPerDay));
    return platform::seconds_between(current_time(), due);
}

// Only the preferences are cleared. The fields, debugTime among them, keep their values; the next
// CheckRewards() finds no claim time and offers day 1.
void DailyRewards::Reset() {
    auto& prefs = world().prefs();
    prefs.delete_key(LAST_REWARD);
    prefs.delete_key(LAST_REWARD_TIME);
    prefs.delete_key(DEBUG_TIME);
}

}  // namespace game
