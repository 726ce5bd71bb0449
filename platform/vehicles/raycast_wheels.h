#pragma once
// Arcade wheels shared by the car, the vehicle-physics controller and the motorbike: each wheel is
// a ray cast down from its mount point, a spring-damper suspension, and a tyre that pushes the body
// along its rolling direction and cancels most of its sideways slip. Forces scale with the body's
// mass, so the same tuning drives a light car and a heavy truck alike.
#include <vector>

#include "platform/math.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
class Transform;

struct SuspensionSetup {
    float radius = 0.35f;     // metres
    float travel = 0.3f;      // metres of suspension between full droop and the mount point
    float frequency = 1.6f;   // hertz of the sprung body bouncing on its springs
    float dampingRatio = 0.6f;
    float grip = 1.3f;        // tyre friction coefficient
};

// What the driver asks of the wheels for one fixed step.
struct WheelCommand {
    float steerDegrees = 0;   // front wheels, positive to the right
    float drive = 0;          // m/s², forward positive, shared by the driven wheels on the ground
    float brake = 0;          // m/s² of deceleration, all wheels
    float handbrake = 0;      // m/s² of deceleration, rear wheels only
    float rearGrip = 1;       // factor on the rear tyres' sideways grip (a pulled handbrake slides)
};

struct WheelState {
    Vec3 mount{0};          // local position, at the top of the suspension
    bool front = false;     // steered
    bool driven = true;
    bool grounded = false;
    float compression = 0;  // metres
    Vec3 contactPoint{0};
    Vec3 contactNormal{0, 1, 0};
};

class RaycastWheels {
public:
    // The wheels in front of the body's centre (local z > 0) steer.
    void configure(const std::vector<Vec3>& mounts, const SuspensionSetup& setup, bool front_driven, bool rear_driven);
    // Casts, then applies suspension and tyre forces to the body for a step of dt seconds.
    void step(PhysicsWorld& physics, Rigidbody& body, const WheelCommand& command, float dt);

    const std::vector<WheelState>& wheels() const { return wheels_; }
    int grounded_count() const;
    bool empty() const { return wheels_.empty(); }

private:
    std::vector<WheelState> wheels_;
    SuspensionSetup setup_;
};

}  // namespace platform
