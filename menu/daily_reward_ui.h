#pragma once
// One day's tile in the daily reward window: its day number and reward, and how it looks in its
// state: claimed days show a filling tick and coins flying to the counter, the claimable day is
// highlighted.
#include "menu/reward.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/named_enum.h"
#include "platform/type_info.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace game {

enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };
constexpr platform::EnumNames<DailyRewardState, 3> enum_names(DailyRewardState) {
    return {{{"UNCLAIMED_AVAILABLE", DailyRewardState::UNCLAIMED_AVAILABLE},
             {"UNCLAIMED_UNAVAILABLE", DailyRewardState::UNCLAIMED_UNAVAILABLE},
             {"CLAIMED", DailyRewardState::CLAIMED}}};
}

class DailyRewardUI : public platform::Component {
    TOLVANEER_COMPONENT(DailyRewardUI)
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    bool showRewardName = false;
    platform::Ref<platform::Text> textDay;
    platform::Ref<platform::Text> textReward;
    platform::Ref<platform::Image> imageRewardBackground;
    platform::Ref<platform::Image> imageReward;
    platform::Color colorClaim{1, 1, 1, 1};
    platform::Color colorUnclaimed{1, 1, 1, 1};    // taken from imageReward when created
    platform::Ref<platform::Image> Select_image;   // authored; not used
    platform::Ref<platform::Image> Current_image;  // highlight of the claimable day
    ObjectRef tickMark;                            // carries a TickAnim
    ObjectRef lockImg;                             // authored; not used
    ObjectRef tomorrowImg;  // the next-day marker; a text among its children shows the countdown
    ObjectRef coinParent;   // coins that fly to the counter (DailyRewardAnimation)
    int day = 0;
    Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;

    void awake() override;

    void Initialize();
    void Refresh();
};

}  // namespace game
