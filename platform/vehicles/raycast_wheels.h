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
    float radius = 0.35f;    // metres
    float travel = 0.3f;     // metres of suspension between full droop and the mount point
    float frequency = 1.6f;  // hertz of the sprung body bouncing on its springs
    float dampingRatio = 0.6f;
    float grip = 1.3f;  // tyre friction coefficient
    // Tyre forces act at the height of the centre of mass rather than near the axle, so they
    // never roll the body (a bike, which is held upright by its rider instead).
    bool tractionAtCentre = false;
    // The wheels' first touch of the ground after a flight reaches the vehicle's components as a
    // collision of its collider with the ground, as any other contact does (a plane's landing
    // gear touching down).
    bool touchDownContacts = false;
};

// What the driver asks of the wheels for one fixed step.
struct WheelCommand {
    float steerDegrees = 0;  // front wheels, positive to the right
    float drive = 0;         // m/s², forward positive, shared by the driven wheels on the ground
    float brake = 0;         // m/s² of deceleration, all wheels
    float handbrake = 0;     // m/s² of deceleration, rear wheels only
    float rearGrip = 1;      // factor on the rear tyres' sideways grip (a pulled handbrake slides)
};

struct WheelState {
    Vec3 mount{0};       // local position, at the top of the suspension
    bool front = false;  // steered
    bool driven = true;
    bool grounded = false;
    float compression = 0;  // metres
    Vec3 contactPoint{0};
    Vec3 contactNormal{0, 1, 0};
    // For the wheel's model: where it is steered, and how far it has rolled about its axle
    // (degrees, [0, 360), forward positive) at `spinRate` degrees per second.
    float steerDegrees = 0;
    float spinDegrees = 0;
    float spinRate = 0;
};

// Full pull up to the last fifth of the top speed, then fading to none at it: arcade cars pull
// hard all the way instead of creeping up on their top speed.
inline float top_speed_fade(float speed, float top) {
    if (!(top > 0)) return 0;
    const float t = (top - speed) / (0.2f * top);
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

// Front-to-back distance between the outermost wheel mounts.
float wheel_base(const std::vector<Vec3>& mounts);

// The steering angle, in degrees, that keeps a turn at `speed` within `max_lateral` m/s² of
// sideways acceleration, so a full lock at speed carves a turn instead of spinning the vehicle.
float grip_limited_steer(float max_degrees, float wheel_base, float speed, float max_lateral);

class RaycastWheels {
public:
    // The wheels in front of the body's centre (local z > 0) steer.
    void configure(const std::vector<Vec3>& mounts, const SuspensionSetup& setup, bool front_driven,
                   bool rear_driven);
    // Casts, then applies suspension and tyre forces to the body for a step of dt seconds.
    void step(PhysicsWorld& physics, Rigidbody& body, const WheelCommand& command, float dt);
    // A wreck's wheels, locked or broken, for a step of dt seconds: they carry the body no more
    // (it comes down on its own collider) but where one still touches the ground the wreck
    // scrapes along it, losing up to `deceleration` m/s² of its slide in any direction.
    void skid(PhysicsWorld& physics, Rigidbody& body, float deceleration, float dt);

    const std::vector<WheelState>& wheels() const { return wheels_; }
    int grounded_count() const;
    bool empty() const { return wheels_.empty(); }
    const SuspensionSetup& setup() const { return setup_; }

private:
    // Finds the ground under each wheel for a step of dt seconds; the body's native rigid body,
    // or null when the wheels cannot act on it.
    void* cast(PhysicsWorld& physics, Rigidbody& body, float steer_degrees, float dt);

    struct Push {
        Vec3 impulse, at;
    };
    std::vector<WheelState> wheels_;
    std::vector<Push> pushes_;  // kept to reuse its storage from step to step
    SuspensionSetup setup_;
    bool airborne_ = true;    // clear of the ground since the last touch
    float clear_for_ = 1e9f;  // seconds the wheels have been clear of the ground
};

}  // namespace platform
