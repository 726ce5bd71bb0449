#pragma once
// The vehicle-physics package's controller. It takes normalised driver inputs and turns them into
// motion in one of two modes:
//  - Ground: raycast wheels with suspension, a motor and a gearbox (automatic unless told
//    otherwise; upshift and downshift presses change gear, and a held shift repeats), and a boost.
//    The forward stick (pitch) drives like the throttle, so on-screen pedals that set pitch move
//    a ground vehicle; the brake input and a backwards stick brake, then reverse.
//  - Flight: the plane. Accelerate opens the throttle and brake (or a negative accelerate)
//    closes it; pitch, roll and yaw turn the plane at their rates, and steer banks it as far as
//    maxBankAngle, the wings levelling when it is let go; lift grows with the square of the
//    airspeed; the brake input also opens the air brakes. With the landing gear down the wheels
//    carry the plane on the ground, steered by yaw and steer, braked by the brake, and holding
//    their heading while nobody steers; the flaps lower its flying speed, so a careful landing
//    touches down slowly. The emergency brake cuts the throttle to idle and brakes the wheels.
#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/vehicles/driving_feel.h"
#include "platform/named_enum.h"
#include "platform/vehicles/raycast_wheels.h"

namespace platform {

class Rigidbody;

enum class VehicleMode { Ground = 0, Flight = 1 };
constexpr EnumNames<VehicleMode, 2> enum_names(VehicleMode) {
    return {{{"Ground", VehicleMode::Ground}, {"Flight", VehicleMode::Flight}}};
}

struct VehicleInputs {
    float accelerate = 0, brake = 0, steer = 0, ebrake = 0;
    float pitch = 0, yaw = 0, roll = 0;
    bool boost = false;
    float upshiftHold = 0, downshiftHold = 0;
};

class VehicleController : public Component {
    TOLVANEER_COMPONENT(VehicleController)
public:
    VehicleMode mode = VehicleMode::Ground;
    // Wheels (the landing gear in flight mode); in front of the centre they steer.
    std::vector<Vec3> wheelPositions{
        {-0.8f, -0.2f, 1.3f}, {0.8f, -0.2f, 1.3f}, {-0.8f, -0.2f, -1.3f}, {0.8f, -0.2f, -1.3f}};
    float wheelRadius = 0.35f;
    float suspensionDistance = 0.3f;
    float maxSteerAngle = 30;  // degrees
    // Motor and gearbox (ground).
    float acceleration = 9;        // m/s² in first gear at full throttle
    float topSpeed = 40;           // m/s in top gear
    float brakeDeceleration = 14;  // m/s²
    int gearCount = 5;
    bool automaticGearbox = true;
    float shiftRepeatTime = 0.5f;  // seconds a held shift waits before shifting again
    float boostMultiplier = 1.6f;  // on drive force and top speed while boosting
    float coastDeceleration = 2;   // m/s² off the pedals: rolling resistance, engine braking
    // Flight.
    float maxThrust = 10;         // m/s² at full throttle
    float throttleRate = 0.5f;    // throttle change per second at full accelerate or brake
    float flyingSpeed = 24;       // m/s at which lift carries the plane's weight, gear up
    float flapsFlyingSpeed = 8;   // the same with gear and flaps down
    float maxLift = 1;            // in g: at most the weight, so climbs come from the nose
    float pitchRate = 40;         // degrees per second at full input
    float rollRate = 80;
    float yawRate = 20;
    float bankTurnRate = 0.6f;       // degrees of heading per second per degree of bank
    float maxBankAngle = 30;         // degrees of bank a full steer holds in the air
    float dragCoefficient = 0.004f;  // m/s² per (m/s)²
    float airBrakeDrag = 0.012f;     // added at full brake
    float gearDrag = 0.004f;         // added with the gear down
    bool landingGearDown = true;

    void set_accelerate_input(float v) { inputs_.accelerate = v; }
    void set_brake_input(float v) { inputs_.brake = v; }
    void set_steer_input(float v) { inputs_.steer = v; }
    void set_ebrake_input(float v) { inputs_.ebrake = v; }
    void set_pitch_input(float v) { inputs_.pitch = v; }
    void set_yaw_input(float v) { inputs_.yaw = v; }
    void set_roll_input(float v) { inputs_.roll = v; }
    void set_boost_button(bool held) { inputs_.boost = held; }
    void set_upshift_hold(float v) { inputs_.upshiftHold = v; }
    void set_downshift_hold(float v) { inputs_.downshiftHold = v; }
    void press_upshift();
    void press_downshift();
    void set_landing_gear(bool down) { landingGearDown = down; }
    void toggle_landing_gear() { landingGearDown = !landingGearDown; }

    const VehicleInputs& inputs() const { return inputs_; }
    int current_gear() const { return gear_; }    // 1 … gearCount; −1 reverse
    float throttle() const { return throttle_; }  // flight: 0 … 1
    float forward_speed() const;
    float speed() const;
    bool grounded() const { return wheels_.grounded_count() > 0; }
    const RaycastWheels& wheels() const { return wheels_; }

    void start() override;
    void fixed_update() override;

private:
    Rigidbody* body() const;
    void configure_wheels();
    void drive_ground(Rigidbody& rb, float dt);
    void fly(Rigidbody& rb, float dt);
    void roll_on_wheels(Rigidbody& rb, float airspeed, float flying, float steering, float share);
    void shift_by_speed(float forward_speed);
    void repeat_held_shifts(float dt);

    VehicleInputs inputs_;
    RaycastWheels wheels_;
    ReverseGate reverse_;
    int gear_ = 1;
    float throttle_ = 0;
    std::optional<float> held_heading_;  // degrees, on the ground with the steering let go
    float upshift_held_for_ = 0, downshift_held_for_ = 0;
};

}  // namespace platform
