#pragma once
// Puts the level's active vehicle back where it last stood on its wheels when it leaves the world:
// fallen below `killHeight` (off an edge no fence closed, through a gap), it is carried to that
// spot and righted as the reset button does (1 m up, level, heading kept, at rest). It lives on
// the level manager's object and follows the manager's `Vehicle`, so a hand-over takes it along.
#include <optional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace game {

class GameManagerScript;

class BackOnTrack : public platform::Component {
    TOLVANEER_COMPONENT(BackOnTrack)
public:
    // Seconds between the spots it remembers; it goes back to the older of the last two, so the
    // vehicle lands clear of the edge it went over rather than on it.
    static constexpr float kSpotInterval = 0.5f;

    float killHeight = -3;  // world y, metres: below it the vehicle has left the world

    void start() override;
    void fixed_update() override;

private:
    void remember(const platform::GameObject& vehicle, float dt);
    void put_back(platform::GameObject& vehicle);

    platform::Ref<GameManagerScript> manager_;
    platform::Ref<platform::GameObject> followed_;  // the vehicle the spots belong to
    std::optional<platform::Vec3> spot_, older_spot_;
    float since_spot_ = 0;
};

}  // namespace game
