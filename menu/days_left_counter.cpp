/*
 * Reads the saved day straight from the preferences, so a refresh needs no reward rules.
 */
#include "menu/days_left_counter.h"

#include <algorithm>

#include "core/saved_state.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/text.h"
#include "platform/util/number_text.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(DaysLeftCounter, "DaysLeftCounter") {
    d.field("lastDay", &DaysLeftCounter::lastDay)
        .operation("RefreshRemainDays", &DaysLeftCounter::RefreshRemainDays);
}

void DaysLeftCounter::start() {
    dayTxt = get_component<platform::Text>();
    RefreshRemainDays();
}

void DaysLeftCounter::RefreshRemainDays() {
    if (!dayTxt) return;
    // A saved 3 leaves 4; a saved 9 is held at 7 and leaves 0.
    lastDay = kWeek - std::clamp(world().prefs().get_int(keys::kLastReward, 0), 0, kWeek);
    dayTxt->text = platform::to_text(lastDay);
}

}  // namespace game
