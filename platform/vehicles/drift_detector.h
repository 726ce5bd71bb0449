#pragma once
// The vehicle packages' drift signal: while a vehicle slides sideways, its travel more than
// `slipAngle` degrees off its heading at `minSpeed` or more, for `holdSeconds` in a row, `onDrift`
// fires once every physics step until the slide ends. Scenes bind it to whatever counts drifts.
#include "platform/component.h"
#include "platform/event.h"

namespace platform {

class DriftDetector : public Component {
    TOLVANEER_COMPONENT(DriftDetector)
public:
    // Our cars grip hard: a few degrees held through a fast corner is already a slide.
    float slipAngle = 3;      // degrees between heading and travel, on the ground plane
    float minSpeed = 5;       // metres per second along the ground
    float holdSeconds = 0.2;  // of game time, sliding before the first event
    Event<> onDrift;

    void fixed_update() override;

    // The angle in degrees between the heading and the travel on the ground plane; 0 below
    // `min_speed`.
    static float slip_degrees(const Vec3& forward, const Vec3& velocity, float min_speed);

private:
    double sliding_for_ = 0;
};

}  // namespace platform
