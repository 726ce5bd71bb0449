#pragma once
// The landing cue of the plane levels: on approach to the runway's threshold it tells the player
// whether the plane is above, on or below a 3° glide path, and whether it is slow enough to touch
// down. Each state has its own arrow and words as well as its colour, so no one has to tell
// amber from green to land. Only a plane lined up with the runway and heading down it is on its
// approach: one crossing the approach on another leg of its route gets no cue.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace game {

enum class GlideState { Hidden, Above, OnPath, Below };

struct GlideReading {
    GlideState state = GlideState::Hidden;
    float angle = 0;     // degrees above the threshold, seen from the plane
    float distance = 0;  // metres to the threshold along the runway's axis
    float speed = 0;     // m/s
    bool slow_enough = false;
};

struct GlideGeometry {
    float glideAngle = 3;           // degrees
    float tolerance = 0.75f;        // degrees either side of the path that count as on it
    float approachDistance = 1500;  // metres; farther out there is no cue
    float minHeight = 1.5f;         // metres; at or below it the plane is rolling, not approaching
    float touchdownSpeed = 10;      // m/s; a faster touch-down is a crash
    float corridorWidth = 60;       // metres either side of the centre line at the threshold
    float corridorAngle = 12;       // degrees the corridor widens by, each side
    float headingTolerance = 60;    // degrees the nose may point away from the runway's heading
};

struct PlaneState {
    platform::Vec3 position{0};
    platform::Vec3 nose{0, 0, 1};  // the plane's forward direction
    float speed = 0;               // m/s
};

// Where a plane stands against the path that ends at `threshold` and runs along
// `runway_forward` (the direction of the landing roll).
GlideReading read_glide_path(const PlaneState& plane, const platform::Vec3& threshold,
                             const platform::Vec3& runway_forward, const GlideGeometry& g);

class GlidePathCue : public platform::Component {
    TOLVANEER_COMPONENT(GlidePathCue)
public:
    platform::Ref<platform::GameObject> plane;  // its rigidbody gives the speed
    platform::Ref<platform::GameObject>
        threshold;  // on the runway's first mark, facing down the runway
    platform::Ref<platform::GameObject> panel;  // shown on approach only
    platform::Ref<platform::Text> pathText;
    platform::Ref<platform::Text> speedText;
    float glideAngle = 3;
    float tolerance = 0.75f;
    float approachDistance = 1500;
    float minHeight = 1.5f;
    float touchdownSpeed = 10;
    float corridorWidth = 60;
    float corridorAngle = 12;
    float headingTolerance = 60;

    void update() override;

    GlideReading reading() const { return reading_; }

private:
    void show_path(GlideState state);
    void show_speed(int whole_speed, bool slow_enough);

    GlideReading reading_;
    // What the texts show now, so they are rewritten only when it changes.
    GlideState shown_state_ = GlideState::Hidden;
    int shown_speed_ = -1;
    bool shown_slow_ = false;
};

}  // namespace game
