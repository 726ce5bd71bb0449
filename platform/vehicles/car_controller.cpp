#include "platform/vehicles/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/type_info.h"
#include "platform/vehicles/driving_feel.h"
#include "platform/world.h"

namespace platform {

namespace {
constexpr float kMaxCornering = 12;  // m/s²
}  // namespace

TOLVANEER_DESCRIBE(CarController, "CarController") {
    d.field("wheelPositions", &CarController::wheelPositions)
        .field("wheelRadius", &CarController::wheelRadius)
        .field("suspensionDistance", &CarController::suspensionDistance)
        .field("maxSteerAngle", &CarController::maxSteerAngle)
        .field("acceleration", &CarController::acceleration)
        .field("reverseAcceleration", &CarController::reverseAcceleration)
        .field("topSpeed", &CarController::topSpeed)
        .field("brakeDeceleration", &CarController::brakeDeceleration)
        .field("handbrakeDeceleration", &CarController::handbrakeDeceleration)
        .field("downforce", &CarController::downforce)
        .field("coastDeceleration", &CarController::coastDeceleration)
        .field("steerAxis", &CarController::steerAxis)
        .field("accelAxis", &CarController::accelAxis)
        .operation("move", &CarController::move);
}

void CarController::move(float steer, float accel, float footbrake, float handbrake) {
    steer_ = std::clamp(steer, -1.0f, 1.0f);
    accel_ = std::clamp(accel, -1.0f, 1.0f);
    footbrake_ = std::clamp(footbrake, 0.0f, 1.0f);
    handbrake_ = std::clamp(handbrake, 0.0f, 1.0f);
}

Rigidbody* CarController::body() const { return get_component<Rigidbody>(); }

float CarController::forward_speed() const { return platform::forward_speed(body()); }

float CarController::speed() const { return platform::speed(body()); }

// The wheels copy the mounts and suspension here, so later edits to those fields do not move them,
// though the steering limit reads wheelPositions afresh each step. Both axles are driven.
void CarController::start() {
    SuspensionSetup s;
    s.radius = wheelRadius;
    s.travel = suspensionDistance;
    wheels_.configure(wheelPositions, s, true, true);
}

void CarController::fixed_update() {
    Rigidbody* rb = body();
    if (!rb) return;
    if (!steerAxis.empty() || !accelAxis.empty()) {
        Input& input = world().system<Input>();
        const float steer = steerAxis.empty() ? steer_ : input.get_axis(steerAxis);
        const float accel = accelAxis.empty() ? accel_ : input.get_axis(accelAxis);
        // An unnamed axis keeps its last move() value, and both brakes pass through unchanged, so
        // they can still be set from outside.
        move(steer, accel, footbrake_, handbrake_);
    }

    const float dt = static_cast<float>(world().time().fixed_delta);
    const float forward = forward_speed();
    WheelCommand c;
    // Steering tightens less at speed, as arcade cars do, so a full lock at 40 m/s is not a spin
    // and a truck's is not a roll.
    const float cornering = upright_cornering(wheelPositions, wheelRadius, kMaxCornering);
    // With the default mounts, cornering is 8.56 m/s² and the wheel base 2.6 m: at 5 m/s the grip
    // angle of about 42° is capped to 30°, at 40 m/s it leaves 0.8°.
    c.steerDegrees =
        steer_ * grip_limited_steer(maxSteerAngle, wheel_base(wheelPositions), forward, cornering);
    // Called even with the pedal at 0, because that is what closes the gate again.
    const bool reversing = reverse_.open(std::max(-accel_, 0.0f), forward, dt);
    if (accel_ > 0) {
        // Pressing on while rolling backwards brakes first.
        if (forward < -kStandstillSpeed)
            c.brake += accel_ * brakeDeceleration;
        else
            c.drive = accel_ * acceleration * top_speed_fade(forward, topSpeed);
    } else if (accel_ < 0) {
        // Until the gate opens the pedal only brakes. After that, drive is negative and fades
        // against 30% of topSpeed, 12 m/s by default.
        if (!reversing)
            c.brake += -accel_ * brakeDeceleration;
        else
            c.drive = accel_ * reverseAcceleration * top_speed_fade(-forward, topSpeed * 0.3f);
    }
    // Half throttle leaves half the coasting drag, 1 m/s² by default.
    c.brake += coastDeceleration * (1 - std::fabs(accel_));
    c.brake += footbrake_ * brakeDeceleration;
    c.handbrake = handbrake_ * handbrakeDeceleration;
    // Full handbrake leaves the rear tyres 40% of their sideways grip, so the tail can slide out.
    c.rearGrip = 1 - 0.6f * handbrake_;
    wheels_.step(world().system<PhysicsWorld>(), *rb, c, dt);

    // Grows with speed in either direction: 4 m/s² at 40 m/s with downforce 1, and nothing in the
    // air.
    if (wheels_.grounded_count() > 0 && downforce > 0)
        rb->add_force(-transform().up() * downforce * std::fabs(forward) / 10.0f,
                      ForceMode::Acceleration);
}

}  // namespace platform
