#pragma once
// The clock side of the daily reward: `now`, the device's local date and time, read once when the
// rules start and then moved on every frame by the real frame time, so a paused menu still counts
// down. The device clock is platform::now_local(), which tests replace through set_local_clock.
#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/util/date_time.h"

namespace game {

class DailyRewardsCore : public platform::Component {
public:
    platform::LocalDateTime now;
    // Raised once `now` is known; the device clock never fails, so `error` is false.
    platform::Event<bool, std::string> onInitialize;

    void update() override;

protected:
    void read_device_clock();
};

}  // namespace game
