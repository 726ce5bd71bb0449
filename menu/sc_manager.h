#pragma once
// The rate-us manager: one per process, kept across scene loads. Each RateUsPanelEvent counts one
// occasion to ask; with exactly two levels unlocked every occasion opens the pop-up, otherwise
// every fourth one does. The counter lives in "PlayedLevelsCount", so it carries across runs, and
// "isShowRateUs" (absent reads as yes) can turn the prompts off.
#include "platform/component.h"
#include "platform/game_statics.h"
#include "platform/handle.h"
#include "platform/type_info.h"

namespace platform {
class GameObject;
}

namespace game {

class SC_Manager : public platform::Component {
    TOLVANEER_COMPONENT(SC_Manager)
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static constexpr int kAlwaysAskAt = 2;  // levels unlocked at which every occasion asks
    static constexpr int kSkipped = 3;      // occasions passed over before the next ask

    ObjectRef RPU_Root;          // activated when the pop-up opens
    ObjectRef RPU_Panel;         // its open/close tween plays
    ObjectRef RPU_RateButton;    // authored; not used
    ObjectRef RPU_NotNowButton;  // authored; not used
    int LevelsUnlocked = 1;
    int RPU_LevelsPlayed = 0;

    static inline platform::Ref<SC_Manager> SC_Instance;
    static inline bool ShowRateUs = true;

    void start() override;

    void RateUsPanelEvent();

private:
    // Step one of every occasion: the settings and the counter from the store. Returns the counter.
    int read_saved();
    void open_popup();
};

inline const bool kSCManagerStatics = platform::game_statics(SC_Manager::SC_Instance, SC_Manager::ShowRateUs);

}  // namespace game
