#pragma once
// The star group of a level button: its stars show once the level has been completed.
#include "platform/component.h"

namespace game {

class RatingScript : public platform::Component {
    TOLVANEER_COMPONENT(RatingScript)
public:
    int levelNo = 0;  // 0 leaves the stars as authored
    int starsNo = 3;  // how many of the group's children show

    void start() override;
};

}  // namespace game
