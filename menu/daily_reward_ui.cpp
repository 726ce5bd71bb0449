/*
 * Fills the tile in two independent steps: Initialize() writes the texts and picture from day and
 * reward, and Refresh() shows or hides parts according to state. Neither runs when a field
 * changes, so the fields must be set first and the matching method called again after a change.
 */
#include "menu/daily_reward_ui.h"

#include <type_traits>

#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/util/number_text.h"

namespace game {

TOLVANEER_DESCRIBE(DailyRewardUI, "DailyRewardUI") {
    d.field("showRewardName", &DailyRewardUI::showRewardName)
        .field("textDay", &DailyRewardUI::textDay)
        .field("textReward", &DailyRewardUI::textReward)
        .field("imageRewardBackground", &DailyRewardUI::imageRewardBackground)
        .field("imageReward", &DailyRewardUI::imageReward)
        .field("colorClaim", &DailyRewardUI::colorClaim)
        .field("colorUnclaimed", &DailyRewardUI::colorUnclaimed)
        .field("Select_image", &DailyRewardUI::Select_image)
        .field("Current_image", &DailyRewardUI::Current_image)
        .field("tickMark", &DailyRewardUI::tickMark)
        .field("lockImg", &DailyRewardUI::lockImg)
        .field("tomorrowImg", &DailyRewardUI::tomorrowImg)
        .field("coinParent", &DailyRewardUI::coinParent)
        .field("day", &DailyRewardUI::day)
        .field("reward", &DailyRewardUI::reward)
        .field("state", &DailyRewardUI::state)
        .operation("Initialize", &DailyRewardUI::Initialize)
        .operation("Refresh", &DailyRewardUI::Refresh);
}

void DailyRewardUI::awake() {
    // Without an imageReward, colorUnclaimed keeps the value it already has.
    if (imageReward) colorUnclaimed = imageReward->color;
}

void DailyRewardUI::Initialize() {
    if (textDay) textDay->text = "Day " + platform::to_text(day);
    if (textReward) {
        // An amount below 1 means a reward without a number, shown by its unit alone whatever
        // showRewardName says. An amount of 50 with unit "Coins" reads "50 Coins" with
        // showRewardName and "50" without it.
        if (reward.reward < 1)
            textReward->text = reward.unit;
        else if (showRewardName)
            textReward->text = platform::to_text(reward.reward) + " " + reward.unit;
        else
            textReward->text = platform::to_text(reward.reward);
    }
    if (imageReward) imageReward->sprite = reward.sprite;
}

// Each case touches just the parts it names; the others stay as they were authored or as an
// earlier state left them.
void DailyRewardUI::Refresh() {
    switch (state) {
        case DailyRewardState::CLAIMED:
            // The tick replaces the amount, and the highlight goes because the day can no longer
            // be claimed.
            show(textReward, false);
            show(tickMark, true);
            show(Current_image, false);
            show(coinParent, true);
            break;
        case DailyRewardState::UNCLAIMED_AVAILABLE:
            show(Current_image, true);
            break;
        case DailyRewardState::UNCLAIMED_UNAVAILABLE:
            break;
    }
}

}  // namespace game
