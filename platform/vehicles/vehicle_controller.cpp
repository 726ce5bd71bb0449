#include "platform/vehicles/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/type_info.h"
#include "platform/vehicles/driving_feel.h"
#include "platform/world.h"

namespace platform {

namespace {
constexpr float kMaxCornering = 12;  // m/s²
constexpr float kHoldThreshold = 0.5f;
constexpr float kReverseShare = 0.5f;      // reverse pulls with half the first gear's force
constexpr float kReverseTopShare = 0.25f;  // and tops out at a quarter of the top speed
constexpr float kAttitudeResponse = 5;     // per second: how fast the plane takes up its turn rates
constexpr float kNoseAlignment = 1.5f;     // per second: how fast the flight path follows the nose
constexpr float kBankResponse = 2;     // per second: how fast the wings take up the steered bank
constexpr float kHeadingHold = 2;      // per second: how fast the wheels take out a heading error
constexpr float kWheelRolling = 0.3f;  // m/s²: a plane's wheels roll freely, but not for ever

}  // namespace

TOLVANEER_DESCRIBE(VehicleController, "VehicleController") {
    d.field("mode", &VehicleController::mode)
        .field("wheelPositions", &VehicleController::wheelPositions)
        .field("wheelRadius", &VehicleController::wheelRadius)
        .field("suspensionDistance", &VehicleController::suspensionDistance)
        .field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .field("acceleration", &VehicleController::acceleration)
        .field("topSpeed", &VehicleController::topSpeed)
        .field("brakeDeceleration", &VehicleController::brakeDeceleration)
        .field("gearCount", &VehicleController::gearCount)
        .field("automaticGearbox", &VehicleController::automaticGearbox)
        .field("shiftRepeatTime", &VehicleController::shiftRepeatTime)
        .field("boostMultiplier", &VehicleController::boostMultiplier)
        .field("coastDeceleration", &VehicleController::coastDeceleration)
        .field("maxThrust", &VehicleController::maxThrust)
        .field("throttleRate", &VehicleController::throttleRate)
        .field("flyingSpeed", &VehicleController::flyingSpeed)
        .field("flapsFlyingSpeed", &VehicleController::flapsFlyingSpeed)
        .field("maxLift", &VehicleController::maxLift)
        .field("pitchRate", &VehicleController::pitchRate)
        .field("rollRate", &VehicleController::rollRate)
        .field("yawRate", &VehicleController::yawRate)
        .field("bankTurnRate", &VehicleController::bankTurnRate)
        .field("maxBankAngle", &VehicleController::maxBankAngle)
        .field("dragCoefficient", &VehicleController::dragCoefficient)
        .field("airBrakeDrag", &VehicleController::airBrakeDrag)
        .field("gearDrag", &VehicleController::gearDrag)
        .field("landingGearDown", &VehicleController::landingGearDown)
        .operation("press_upshift", &VehicleController::press_upshift)
        .operation("press_downshift", &VehicleController::press_downshift)
        .operation("set_landing_gear", &VehicleController::set_landing_gear)
        .operation("toggle_landing_gear", &VehicleController::toggle_landing_gear);
}

Rigidbody* VehicleController::body() const { return get_component<Rigidbody>(); }

float VehicleController::forward_speed() const { return platform::forward_speed(body()); }

float VehicleController::speed() const { return platform::speed(body()); }

void VehicleController::press_upshift() {
    gear_ = gear_ < 0 ? 1 : std::min(gear_ + 1, std::max(gearCount, 1));
}

void VehicleController::press_downshift() {
    // From first gear at a crawl, down is reverse.
    if (gear_ == 1 && std::fabs(forward_speed()) < 1)
        gear_ = -1;
    else if (gear_ > 1)
        --gear_;
}

void VehicleController::configure_wheels() {
    SuspensionSetup s;
    s.radius = wheelRadius;
    s.travel = suspensionDistance;
    const bool ground = mode == VehicleMode::Ground;
    s.touchDownContacts = !ground;  // a plane's landing gear: touching down is a contact
    wheels_.configure(wheelPositions, s, ground, ground);
}

void VehicleController::start() { configure_wheels(); }

void VehicleController::fixed_update() {
    Rigidbody* rb = body();
    if (!rb) return;
    const float dt = static_cast<float>(world().time().fixed_delta);
    if (mode == VehicleMode::Ground)
        drive_ground(*rb, dt);
    else
        fly(*rb, dt);
}

void VehicleController::repeat_held_shifts(float dt) {
    upshift_held_for_ = inputs_.upshiftHold > kHoldThreshold ? upshift_held_for_ + dt : 0;
    downshift_held_for_ = inputs_.downshiftHold > kHoldThreshold ? downshift_held_for_ + dt : 0;
    if (upshift_held_for_ >= shiftRepeatTime) {
        upshift_held_for_ = 0;
        press_upshift();
    }
    if (downshift_held_for_ >= shiftRepeatTime) {
        downshift_held_for_ = 0;
        press_downshift();
    }
}

void VehicleController::shift_by_speed(float forward) {
    const int n = std::max(gearCount, 1);
    if (gear_ < 1) return;
    const float per_gear = topSpeed / static_cast<float>(n);
    if (gear_ < n && forward > per_gear * static_cast<float>(gear_) * 0.9f)
        ++gear_;
    else if (gear_ > 1 && forward < per_gear * (static_cast<float>(gear_) - 1) * 0.6f)
        --gear_;
}

void VehicleController::drive_ground(Rigidbody& rb, float dt) {
    repeat_held_shifts(dt);
    const float forward = forward_speed();
    // The forward stick drives like the pedal; a backwards stick brakes like it.
    // A negative accelerate is the pedal pushed the other way: a brake.
    const float throttle = std::clamp(std::max(inputs_.accelerate, inputs_.pitch), 0.0f, 1.0f);
    const float braking =
        std::clamp(std::max({inputs_.brake, -inputs_.pitch, -inputs_.accelerate}), 0.0f, 1.0f);

    const bool may_reverse = reverse_.open(throttle == 0 ? braking : 0.0f, forward, dt);
    if (automaticGearbox) {
        // A brake held on at a standstill engages reverse; throttle takes it out again.
        if (gear_ > 0 && may_reverse)
            gear_ = -1;
        else if (gear_ < 0 && throttle > 0)
            gear_ = 1;
        shift_by_speed(forward);
    }

    const float boost = inputs_.boost ? boostMultiplier : 1.0f;
    const int n = std::max(gearCount, 1);
    WheelCommand c;
    c.steerDegrees =
        std::clamp(inputs_.steer, -1.0f, 1.0f) *
        grip_limited_steer(maxSteerAngle, wheel_base(wheelPositions), forward,
                           upright_cornering(wheelPositions, wheelRadius, kMaxCornering));
    if (gear_ > 0) {
        const float cap = topSpeed * boost * static_cast<float>(gear_) / static_cast<float>(n);
        // Higher gears pull less, as a gearbox trades force for speed.
        const float pull =
            1 - 0.5f * static_cast<float>(gear_ - 1) / static_cast<float>(std::max(n - 1, 1));
        if (forward < -kStandstillSpeed)
            c.brake += throttle * brakeDeceleration;
        else
            c.drive = throttle * acceleration * pull * boost * top_speed_fade(forward, cap);
        c.brake += braking * brakeDeceleration;
    } else {
        const float cap = topSpeed * kReverseTopShare;
        const float pedal = automaticGearbox ? braking : throttle;
        if (forward > kStandstillSpeed)
            c.brake += pedal * brakeDeceleration;
        else
            c.drive = -pedal * acceleration * kReverseShare * top_speed_fade(-forward, cap);
        if (!automaticGearbox) c.brake += braking * brakeDeceleration;
    }
    c.brake += coastDeceleration * (1 - std::max(throttle, braking));
    const float ebrake = std::clamp(inputs_.ebrake, 0.0f, 1.0f);
    c.handbrake = ebrake * brakeDeceleration;
    c.rearGrip = 1 - 0.6f * ebrake;
    wheels_.step(world().system<PhysicsWorld>(), rb, c, dt);
}

void VehicleController::fly(Rigidbody& rb, float dt) {
    const Transform& t = transform();
    const Vec3 fwd = t.forward();
    const Vec3 v = rb.velocity();
    const float airspeed = std::max(glm::dot(v, fwd), 0.0f);
    // A negative accelerate is the throttle pulled back, as the brake does.
    const float opening = std::clamp(inputs_.accelerate, 0.0f, 1.0f);
    const float brake = std::clamp(std::max(inputs_.brake, -inputs_.accelerate), 0.0f, 1.0f);
    const float ebrake = std::clamp(inputs_.ebrake, 0.0f, 1.0f);
    throttle_ = std::clamp(throttle_ + (opening - brake) * throttleRate * dt, 0.0f, 1.0f);
    if (ebrake > 0) throttle_ = 0;  // the emergency brake cuts the engine to idle

    // Landing gear: the wheels roll, steer with yaw and steer, and brake with either brake.
    bool grounded_now = false;
    const float steering = std::clamp(inputs_.yaw + inputs_.steer, -1.0f, 1.0f);
    if (landingGearDown) {
        WheelCommand c;
        c.steerDegrees = steering * grip_limited_steer(maxSteerAngle, wheel_base(wheelPositions),
                                                       airspeed, kMaxCornering);
        c.brake = std::max(brake, ebrake) * brakeDeceleration + kWheelRolling;
        wheels_.step(world().system<PhysicsWorld>(), rb, c, dt);
        grounded_now = wheels_.grounded_count() > 0;
    }

    rb.add_force(fwd * maxThrust * throttle_, ForceMode::Acceleration);
    const float drag = dragCoefficient + brake * airBrakeDrag + (landingGearDown ? gearDrag : 0.0f);
    rb.add_force(-v * glm::length(v) * drag, ForceMode::Acceleration);

    const float flying = std::max(landingGearDown ? flapsFlyingSpeed : flyingSpeed, 0.1f);
    const float lift_share = std::min((airspeed / flying) * (airspeed / flying), maxLift);
    rb.add_force(t.up() * kStandardGravity * lift_share, ForceMode::Acceleration);

    // The flight path bends towards the nose as far as the wings carry, keeping the speed.
    const float speed = glm::length(v);
    const float authority = std::min(lift_share, 1.0f);
    if (speed > 0.5f && !grounded_now) {
        const Vec3 dir = v / speed;
        const float angle = std::acos(std::clamp(glm::dot(dir, fwd), -1.0f, 1.0f));
        const float turn = std::min(angle, kNoseAlignment * authority * dt);
        if (angle > 1e-4f && turn > 0) {
            const Vec3 bent = glm::normalize(glm::mix(dir, fwd, turn / angle));
            rb.set_velocity(bent * speed);
        }
    }

    const float share = 1 - std::exp(-kAttitudeResponse * dt);
    if (grounded_now) {
        roll_on_wheels(rb, airspeed, flying, steering, share);
        return;
    }
    held_heading_.reset();

    // Turn rates: pitch up positive, roll right positive, yaw right positive; a bank turns too.
    // Without a roll input the wings settle to the bank the steering asks for, level without it.
    const float bank_right = -platform::signed_degrees(t.euler_angles().z);
    const float roll_rate =
        inputs_.roll != 0 ? inputs_.roll * rollRate
                          : std::clamp((inputs_.steer * maxBankAngle - bank_right) * kBankResponse,
                                       -rollRate, rollRate);
    const Vec3 rates(-inputs_.pitch * pitchRate, inputs_.yaw * yawRate, -roll_rate);
    const Vec3 wanted = t.rotation() * (glm::radians(rates) * authority) +
                        Vec3(0, glm::radians(bank_right * bankTurnRate) * authority, 0);
    rb.set_angular_velocity(glm::mix(rb.angular_velocity(), wanted, share));
}

void VehicleController::roll_on_wheels(Rigidbody& rb, float airspeed, float flying, float steering,
                                       float share) {
    const Transform& t = transform();
    // Left alone, the plane runs straight: the heading it had when the steering was let go holds.
    Vec3 w = rb.angular_velocity();
    const float heading = glm::degrees(std::atan2(t.forward().x, t.forward().z));
    if (steering != 0) {
        held_heading_.reset();
    } else {
        if (!held_heading_) held_heading_ = heading;
        const float error = platform::signed_degrees(std::fmod(*held_heading_ - heading + 360.0f, 360.0f));
        w.y = glm::radians(error * kHeadingHold);
    }
    // On its wheels the plane only lifts its nose, and only near flying speed.
    if (airspeed >= flying * 0.7f && inputs_.pitch != 0) {
        Vec3 w_local = glm::inverse(t.rotation()) * w;
        w_local.x += (glm::radians(-inputs_.pitch * pitchRate) - w_local.x) * share;
        w = t.rotation() * w_local;
    }
    rb.set_angular_velocity(w);
}

}  // namespace platform
