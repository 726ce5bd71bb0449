#pragma once
// The rules and the saved state of the daily reward. A reward becomes claimable 24 hours after
// the previous claim: claiming on the following day moves on to the next day of the cycle, after
// 48 hours or more the cycle starts again at day 1, and after its last day it starts again too.
// Only "LastReward" and "LastRewardTime" persist (plus the debug offset "DebugTime").
//
// A saved claim time that cannot be read, or that lies ahead of the clock (the clock was set
// back), cannot say how long ago the claim was. It is replaced by the present time, so nothing is
// claimable now and the next day of the cycle is due in 24 hours: never two claims within a day,
// and no day of the cycle skipped. A saved day outside the cycle is read as its nearest end.
#include <cstdint>
#include <string_view>
#include <vector>

#include "menu/daily_rewards_core.h"
#include "menu/reward.h"
#include "platform/event.h"
#include "platform/type_info.h"
#include "platform/util/date_time.h"

namespace game {

class DailyRewards : public DailyRewardsCore {
    TOLVANEER_COMPONENT(DailyRewards)
public:
    static constexpr std::string_view LAST_REWARD_TIME = "LastRewardTime";
    static constexpr std::string_view LAST_REWARD = "LastReward";
    static constexpr std::string_view DEBUG_TIME = "DebugTime";
    static constexpr std::string_view FMT = "O";  // the round-trip pattern of platform::format_o

    int days = 0;                 // whole days since the last claim, as of the last check
    std::vector<Reward> rewards;  // the cycle; day n is element n - 1
    platform::LocalDateTime lastRewardTime;
    int availableReward = 0;  // the day that can be claimed now; 0 = nothing
    int lastReward = 0;       // the day of the last claim; 0 = none in this cycle
    bool keepOpen = false;    // authored; no operation uses it
    platform::Event<int> onClaimPrize;
    int64_t debugTime = 0;  // ticks added to the clock by the debug controls

    void start() override;

    void CheckRewards();
    void ClaimPrize();
    // An empty reward for a day outside the cycle.
    Reward GetReward(int day) const;
    // Seconds until the next reward: negative once it is due.
    double GetTimeDifference() const;
    // Debug: forget every claim.
    void Reset();

    // The clock the rules judge by: `now` moved by the debug offset.
    platform::LocalDateTime current_time() const;
    // Debug controls: move the offset on by whole hours, or clear it.
    void advance_debug_time(int hours);
    void clear_debug_time() { debugTime = 0; }

private:
    // The saved claim time, or the present time put in place of one that cannot be trusted.
    platform::LocalDateTime saved_claim_time(const std::string& text);
    int saved_last_reward();

    bool odd_day_reported_ = false;  // the odd saved day is reported once, not at every check
};

}  // namespace game
