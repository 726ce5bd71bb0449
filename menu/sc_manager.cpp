/*
 * Keeps one rate-us manager alive across scenes and decides on which occasions its pop-up opens.
 * Every occasion rereads the preferences first, so changes saved elsewhere since the last one
 * count. The counter is written back at once.
 */
#include "menu/sc_manager.h"

#include "core/saved_state.h"
#include "platform/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/tween_toggle.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(SC_Manager, "SC_Manager") {
    d.field("RPU_Root", &SC_Manager::RPU_Root)
        .field("RPU_Panel", &SC_Manager::RPU_Panel)
        .field("RPU_RateButton", &SC_Manager::RPU_RateButton)
        .field("RPU_NotNowButton", &SC_Manager::RPU_NotNowButton)
        .field("LevelsUnlocked", &SC_Manager::LevelsUnlocked)
        .field("RPU_LevelsPlayed", &SC_Manager::RPU_LevelsPlayed)
        .operation("RateUsPanelEvent", &SC_Manager::RateUsPanelEvent);
}

void SC_Manager::start() {
    // A reloaded scene brings its own copy; that one destroys itself and the first keeps the role.
    if (SC_Instance && SC_Instance.get() != this) {
        world().destroy(game_object());
        return;
    }
    SC_Instance = platform::Ref<SC_Manager>(*this);
    world().keep_alive(game_object());
    read_saved();
}

int SC_Manager::read_saved() {
    const auto& prefs = world().prefs();
    ShowRateUs = prefs.get_bool(keys::kIsShowRateUs, true);
    LevelsUnlocked = prefs.get_int(keys::kLevelsUnlocked, 1);
    const int count = prefs.get_int(keys::kPlayedLevelsCount, 0);
    RPU_LevelsPlayed = count;
    return count;
}

void SC_Manager::RateUsPanelEvent() {
    const int count = read_saved();
    if (!ShowRateUs) return;
    // This path leaves the counter alone, so the count resumes where it stood once more levels are
    // unlocked.
    if (LevelsUnlocked == kAlwaysAskAt) {
        open_popup();
        return;
    }
    // A negative stored counter counts as the first occasion rather than a long run of them.
    if (count < kSkipped) {
        RPU_LevelsPlayed = count < 0 ? 1 : count + 1;
        world().prefs().set_int(keys::kPlayedLevelsCount, RPU_LevelsPlayed);
        return;
    }
    RPU_LevelsPlayed = 0;
    world().prefs().set_int(keys::kPlayedLevelsCount, 0);
    open_popup();
}

void SC_Manager::open_popup() {
    if (!RPU_Root) return;
    RPU_Root->set_active(true);
    if (RPU_Panel)
        if (auto* tween = RPU_Panel->get_component<platform::TweenToggle>()) tween->toggle();
}

}  // namespace game
