#pragma once
// The car-controller package's car: four raycast wheels driven by steer, accelerate, foot-brake
// and hand-brake. An AI driver or the game calls move(); when `steerAxis` and `accelAxis` name
// input axes, the car reads them itself every fixed step instead (the player's car). Reverse
// (a negative accel) brakes first and drives backwards only from a standstill; the steering
// lock narrows with speed as far as the tyres grip and the body stays on its wheels.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/vehicles/driving_feel.h"
#include "platform/vehicles/raycast_wheels.h"

namespace platform {

class Rigidbody;

class CarController : public Component {
    TOLVANEER_COMPONENT(CarController)
public:
    std::vector<Vec3> wheelPositions{
        {-0.8f, -0.2f, 1.3f}, {0.8f, -0.2f, 1.3f}, {-0.8f, -0.2f, -1.3f}, {0.8f, -0.2f, -1.3f}};
    float wheelRadius = 0.35f;        // metres
    float suspensionDistance = 0.3f;  // metres
    float maxSteerAngle = 30;         // degrees
    float acceleration = 9;           // m/s² at full throttle from rest
    float reverseAcceleration = 5;    // m/s²
    float topSpeed = 40;              // m/s
    float brakeDeceleration = 14;     // m/s² at full foot-brake
    float handbrakeDeceleration = 8;  // m/s², rear wheels
    float downforce = 1;              // m/s² per 10 m/s, keeps a fast car on the road
    // m/s² of rolling resistance and engine braking off the throttle, so a car let go coasts
    // to a stop.
    float coastDeceleration = 2;
    std::string steerAxis;  // empty: steered through move()
    std::string accelAxis;  // empty: driven through move()

    // steer −1 (left) … 1 (right); accel −1 (reverse) … 1; footbrake 0 … 1; handbrake 0 … 1.
    // The inputs hold until the next call.
    void move(float steer, float accel, float footbrake, float handbrake);

    // Forward speed in m/s, negative when rolling backwards.
    float forward_speed() const;
    float speed() const;
    float steer_input() const { return steer_; }
    float accel_input() const { return accel_; }
    const RaycastWheels& wheels() const { return wheels_; }

    void start() override;
    void fixed_update() override;

private:
    Rigidbody* body() const;

    RaycastWheels wheels_;
    ReverseGate reverse_;
    float steer_ = 0, accel_ = 0, footbrake_ = 0, handbrake_ = 0;
};

}  // namespace platform
