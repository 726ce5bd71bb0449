#include "platform/vehicles/bike_controller.h"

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
constexpr float kMaxCornering = 8;  // m/s²
}  // namespace

TOLVANEER_DESCRIBE(BikeController, "BikeController") {
    d.field("wheelBase", &BikeController::wheelBase)
        .field("wheelHeight", &BikeController::wheelHeight)
        .field("wheelRadius", &BikeController::wheelRadius)
        .field("suspensionDistance", &BikeController::suspensionDistance)
        .field("maxSteerAngle", &BikeController::maxSteerAngle)
        .field("acceleration", &BikeController::acceleration)
        .field("reverseAcceleration", &BikeController::reverseAcceleration)
        .field("topSpeed", &BikeController::topSpeed)
        .field("reverseTopSpeed", &BikeController::reverseTopSpeed)
        .field("brakeDeceleration", &BikeController::brakeDeceleration)
        .field("shiftMultiplier", &BikeController::shiftMultiplier)
        .field("maxLeanAngle", &BikeController::maxLeanAngle)
        .field("uprightStiffness", &BikeController::uprightStiffness)
        .field("coastDeceleration", &BikeController::coastDeceleration)
        .field("steerAxis", &BikeController::steerAxis)
        .field("accelAxis", &BikeController::accelAxis);
}

Rigidbody* BikeController::body() const { return get_component<Rigidbody>(); }

float BikeController::forward_speed() const { return platform::forward_speed(body()); }

float BikeController::lean_degrees() const {
    // Roll about the bike's own forward axis: the right side going down is a lean to the right.
    const Vec3 right = transform().right();
    // Rounding can push the component just past 1, where asin would give NaN. A right.y of -0.5 is
    // a lean of 30 degrees.
    return glm::degrees(std::asin(std::clamp(-right.y, -1.0f, 1.0f)));
}

void BikeController::start() {
    SuspensionSetup s;
    s.radius = wheelRadius;
    s.travel = suspensionDistance;
    s.grip = 1.5f;
    s.tractionAtCentre = true;
    const float half = wheelBase / 2;
    wheels_.configure({{0, wheelHeight, half}, {0, wheelHeight, -half}}, s, false, true);
}

void BikeController::read_inputs() {
    float steer_axis = 0, accel_axis = 0;
    if (!steerAxis.empty() || !accelAxis.empty()) {
        Input& input = world().system<Input>();
        if (!steerAxis.empty()) steer_axis = input.get_axis(steerAxis);
        if (!accelAxis.empty()) accel_axis = input.get_axis(accelAxis);
    }
    steer_in_ = std::clamp(steer + steer_axis, -1.0f, 1.0f);
    // One axis serves both pedals, split by sign: -0.7 adds nothing to the throttle and 0.7 to the
    // reverse.
    throttle_in_ = std::clamp(throttle + std::max(accel_axis, 0.0f), 0.0f, 1.0f);
    reverse_in_ = std::clamp(reverse + std::max(-accel_axis, 0.0f), 0.0f, 1.0f);
}

void BikeController::fixed_update() {
    Rigidbody* rb = body();
    if (!rb) return;
    read_inputs();
    const float dt = static_cast<float>(world().time().fixed_delta);
    const float forward = forward_speed();
    // Raises both the drive and the speed at which it fades: by default 8 to 11.2 m/s² and 35 to
    // 49 m/s.
    const float boost = shift ? shiftMultiplier : 1.0f;

    WheelCommand c;
    c.steerDegrees =
        steer_in_ * grip_limited_steer(maxSteerAngle, wheelBase, forward, kMaxCornering);
    const float fwd_pedal = throttle_in_;
    const float rev_pedal = reverse_in_;
    // Throttle brakes a bike that is rolling backwards and drives it only once it is close to
    // standstill or moving forward.
    if (fwd_pedal > 0 && forward < -kStandstillSpeed)
        c.brake += fwd_pedal * brakeDeceleration;
    else if (fwd_pedal > 0)
        c.drive += fwd_pedal * acceleration * boost * top_speed_fade(forward, topSpeed * boost);
    // The gate is asked on every step, even with the pedal up. While it is closed the reverse
    // pedal acts as a brake.
    if (reverse_.open(rev_pedal, forward, dt))
        c.drive -= rev_pedal * reverseAcceleration * top_speed_fade(-forward, reverseTopSpeed);
    else
        c.brake += rev_pedal * brakeDeceleration;
    if (brake) c.brake += brakeDeceleration;
    // Coasting fades as the further pressed pedal goes down: half throttle leaves 2 * 0.5 = 1
    // m/s².
    c.brake += coastDeceleration * (1 - std::max(fwd_pedal, rev_pedal));
    wheels_.step(world().system<PhysicsWorld>(), *rb, c, dt);
    hold_upright(*rb, forward, dt);
}

void BikeController::hold_upright(Rigidbody& rb, float forward, float dt) {
    // The wanted lean grows with speed and steer, as a rider leans into a turn.
    const float speed_share = std::clamp(std::fabs(forward) / 15.0f, 0.0f, 1.0f);
    // Half steer at 7.5 m/s wants 0.5 * 30 * 0.5 = 7.5 degrees; at a standstill the wanted lean is
    // 0, whatever the steer.
    const float wanted = steer_in_ * maxLeanAngle * speed_share;
    const float error = glm::radians(wanted - lean_degrees());
    const Vec3 axis = transform().forward();
    Vec3 w = rb.angular_velocity();
    const float roll_rate = glm::dot(w, axis);
    // Roll rate that closes the error at uprightStiffness per second; a lean to the right is a
    // negative turn about the forward axis.
    const float wanted_rate = -error * uprightStiffness;
    // The exponential keeps the share below 1, so a long step cannot overshoot the wanted rate.
    // With stiffness 8 and a 0.02 s step it is about 0.27.
    const float share = 1 - std::exp(-uprightStiffness * 2 * dt);
    // Changes only the turn about the forward axis, leaving yaw to the wheels and the steering.
    w += axis * (wanted_rate - roll_rate) * share;
    // No pitching over the bars or wheelies beyond what the suspension gives.
    const Vec3 right = transform().right();
    // Takes out part of the pitch rate, at half the roll share. The two axes are perpendicular, so
    // this does not disturb the roll just set.
    w -= right * glm::dot(w, right) * share * 0.5f;
    rb.set_angular_velocity(w);
}

}  // namespace platform
