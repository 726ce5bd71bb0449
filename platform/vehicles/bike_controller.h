#pragma once
// The motorbike controller package's bike: two raycast wheels on its centre line, forward and
// reverse throttle, steering, a brake and a shift (a burst of extra power). The bike is held
// upright while riding, leaning into turns rather than falling over. The game writes the inputs
// straight into the public members; they hold until written again. When `steerAxis` and
// `accelAxis` name input axes, those axes add to them (a held key or an on-screen pedal on the
// axis rides the bike as the on-screen bike controls do), and each input stays in its range.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/vehicles/driving_feel.h"
#include "platform/vehicles/raycast_wheels.h"

namespace platform {

class Rigidbody;

class BikeController : public Component {
    TOLVANEER_COMPONENT(BikeController)
public:
    float wheelBase = 1.4f;     // metres between the axles
    float wheelHeight = -0.2f;  // local y of the wheel mounts
    float wheelRadius = 0.33f;
    float suspensionDistance = 0.25f;
    float maxSteerAngle = 25;       // degrees at a standstill; less at speed
    float acceleration = 8;         // m/s²
    float reverseAcceleration = 3;  // m/s²
    float topSpeed = 35;            // m/s
    float reverseTopSpeed = 5;      // m/s
    float brakeDeceleration = 12;   // m/s²
    float shiftMultiplier = 1.4f;   // on drive force and top speed while shifting
    float maxLeanAngle = 30;        // degrees into a turn at full steer and speed
    float uprightStiffness = 8;     // per second: how fast the bike returns to its lean
    float coastDeceleration = 2;    // m/s² off the throttle: rolling resistance, engine braking
    std::string steerAxis;          // empty: steered by `steer` alone
    std::string accelAxis;  // empty: ridden by `throttle` and `reverse` alone; −1 reverses

    // Driver inputs.
    float throttle = 0;  // 0 … 1
    float reverse = 0;   // 0 … 1
    float steer = 0;     // −1 (left) … 1 (right)
    bool brake = false;
    bool shift = false;

    float forward_speed() const;
    float lean_degrees() const;  // signed, positive leaning right
    // What the bike rode on at its last physics step: the inputs with the axes added, clamped.
    float steer_input() const { return steer_in_; }
    float throttle_input() const { return throttle_in_; }
    float reverse_input() const { return reverse_in_; }
    const RaycastWheels& wheels() const { return wheels_; }

    void start() override;
    void fixed_update() override;

private:
    Rigidbody* body() const;
    void read_inputs();
    void hold_upright(Rigidbody& rb, float forward, float dt);

    RaycastWheels wheels_;
    float steer_in_ = 0, throttle_in_ = 0, reverse_in_ = 0;
    ReverseGate reverse_;
};

}  // namespace platform
