/*
 * Advances `now` by unscaled frame time, so a time scale of zero cannot stop it.
 */
#include "menu/daily_rewards_core.h"

#include "platform/world.h"

namespace game {

void DailyRewardsCore::read_device_clock() { now = platform::now_local(); }

void DailyRewardsCore::update() { now = platform::add_seconds(now, world().time().unscaled_delta); }

}  // namespace game
