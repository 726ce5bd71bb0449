#pragma once
// The daily reward window, on the same object as its rules (DailyRewards). It opens by itself
// only when a reward can be claimed: the claimable tile is highlighted and the claim button
// shown; otherwise the tile after the last claimed day counts down to the next reward. A claim
// of coins adds them to "GetCoins" and counts the window's coin text up to the new total.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/type_info.h"

namespace platform {
class Button;
class Canvas;
class GameObject;
class Image;
class LayoutGroup;
class ScrollRect;
class Text;
}  // namespace platform

namespace game {

class DailyRewards;
class DailyRewardUI;
class DaysLeftCounter;

class DailyRewardsInterface : public platform::Component {
    TOLVANEER_COMPONENT(DailyRewardsInterface)
public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using ButtonRef = platform::Ref<platform::Button>;
    using TextRef = platform::Ref<platform::Text>;

    static constexpr int kCountStep = 50;       // coins per step of the count-up
    static constexpr double kCountWait = 0.08;  // game seconds between steps

    platform::Ref<platform::Canvas> canvas;  // the window; hidden when created
    ObjectRef dailyRewardPrefab;             // authored; not used
    TextRef Coinstext;
    bool isDebug = false;
    ObjectRef panelDebug;
    ButtonRef buttonAdvanceDay;
    ButtonRef buttonAdvanceHour;
    ButtonRef buttonReset;
    ButtonRef buttonReloadScene;
    ObjectRef panelReward;
    TextRef textReward;
    ButtonRef buttonCloseReward;
    platform::Ref<platform::Image> imageReward;
    ButtonRef buttonClaim;
    ButtonRef buttonClose;
    ButtonRef buttonCloseWindow;
    TextRef textTimeDue;
    platform::Ref<platform::LayoutGroup> dailyRewardsGroup;
    platform::Ref<platform::ScrollRect> scrollRect;
    bool readyToClaim = false;
    bool isRewardAvailableNow = false;
    ObjectRef dailyRewardGo;  // the tile given the last day of the cycle on the first frame
    std::vector<platform::Ref<DailyRewardUI>> dailyRewardsUI;  // in day order
    platform::Ref<DailyRewards> dailyRewards;                  // on this object
    int days = 0;
    TextRef timeText;  // the countdown on the next day's tile
    platform::Ref<DaysLeftCounter> remDaysText;

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void start() override;
    void update() override;

    void UpdateUI();
    void OnClaimPrize(int day);
    void OnInitialize(bool error, std::string message);
    void CheckTimeDifference();
    void SnapToReward();
    platform::Routine count_up(int from);

private:
    void bind_buttons();
    void close_window();
    void place_next_day_marker();
    // The countdown as "hh:mm:ss", rewritten only when the whole second changes.
    void show_countdown(double seconds);

    uint32_t claim_token_ = 0;
    uint32_t initialize_token_ = 0;
    int64_t shown_countdown_ = -1;
};

}  // namespace game
