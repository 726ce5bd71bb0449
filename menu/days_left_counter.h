#pragma once
// The counter of the days left in the week's cycle: 7 minus the last claimed day.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/type_info.h"

namespace platform {
class Text;
}

namespace game {

class DaysLeftCounter : public platform::Component {
    TOLVANEER_COMPONENT(DaysLeftCounter)
public:
    static constexpr int kWeek = 7;

    platform::Ref<platform::Text> dayTxt;  // its own text, taken on the first frame
    int lastDay = 0;                       // the days left

    void start() override;

    // Does nothing without a text. A saved day outside the week counts as its nearest end.
    void RefreshRemainDays();
};

}  // namespace game
