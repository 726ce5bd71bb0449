#pragma once
// A button that offers a reward for watching a rewarded video: its press asks the ad facade for
// the video, and when the player has watched it to the end `onRewarded` fires, which the scene
// binds to the reward itself (extra time on the "Hurry up!" panel).
#include "platform/component.h"
#include "platform/event.h"
#include "services/rewarded_video_listener.h"

namespace game {

class RewardedVideoButton : public platform::Component, public IRewardedVideoListener {
    TOLVANEER_COMPONENT(RewardedVideoButton)
public:
    platform::Event<> onRewarded;

    // Bound to the button.
    void WatchVideo();
    void RewardedVideoComplete() override;
};

}  // namespace game
