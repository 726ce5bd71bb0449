#pragma once
// The first scene's hand-over: a fade, the "connecting" indicator swapped for "loading", the
// consent prompt, then the menu at build index 1. Every wait is in scaled seconds, so the
// sequence stands still while the consent prompt holds the time scale at 0. The no-connection
// popup's retry button runs the same hand-over once the device reports a network.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace platform {
class GameObject;
}

namespace game {

class splash : public platform::Component {
    TOLVANEER_COMPONENT(splash)
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    ObjectRef fadePanel;  // carries the open/close tween
    ObjectRef Consent;    // inactive until the hand-over turns it on
    ObjectRef loading;
    ObjectRef InternetConnectionPopup;
    ObjectRef connecting;

    // Seconds of scaled time from the first frame to the menu when nothing freezes time.
    static constexpr double kHandOverSeconds = 6.5;

    void start() override;

    // Bound to the popup's retry button.
    void RetryConnection();

    // The first-frame sequence, started by name as "start" (the lifecycle hook holds that name
    // here).
    platform::Routine start_sequence();
    platform::Routine WaitforConnecting();

private:
    void toggle_fade();
    void load_menu();
};

}  // namespace game
