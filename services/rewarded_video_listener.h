#pragma once
// Told when a rewarded video the player watched has run to its end.
namespace game {

class IRewardedVideoListener {
public:
    virtual ~IRewardedVideoListener() = default;
    virtual void RewardedVideoComplete() = 0;
};

}  // namespace game
