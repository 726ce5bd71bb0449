#pragma once
// A navigation agent: walks its object over flat ground towards a destination at `speed`,
// turning at `angularSpeed`, and comes to rest within `stoppingDistance` of it.
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class NavigationAgent : public Component {
    TOLVANEER_COMPONENT(NavigationAgent)
public:
    float speed = 3.5f;          // m/s
    float angularSpeed = 120;    // degrees per second
    float acceleration = 8;      // m/s²
    float stoppingDistance = 0;  // metres

    void set_destination(const Vec3& point);
    void reset_path();
    Vec3 velocity() const { return velocity_; }

    void update() override;

private:
    // Ground distance to the destination; 0 without one.
    float remaining_distance() const;

    Vec3 destination_{0};
    bool has_destination_ = false;
    Vec3 velocity_{0};
};

}  // namespace platform
