#pragma once
// What every ground vehicle of the package shares in how it answers its pedals: a speed below
// which it counts as standing, so holding the brake stops it before it reverses; and a cornering
// limit that keeps a tall, narrow vehicle on its wheels at full lock.
#include <vector>

#include "platform/math.h"

namespace platform {

class Rigidbody;

// m/s: slower than this a vehicle is at a standstill. A held brake (or reverse) brakes until
// then and only then drives backwards; a held throttle does the same rolling backwards.
inline constexpr float kStandstillSpeed = 0.15f;

// Reverse waits for the vehicle to stand still under the held pedal for a moment, so braking to
// a stop and backing away are two things the driver feels, not one blur through zero.
class ReverseGate {
public:
    static constexpr float kStandFor = 0.25f;  // seconds at a standstill before reversing
    // `pedal` the brake-or-reverse pedal 0 … 1; `forward` the forward speed, m/s. True once
    // reversing may drive backwards; it stays open while the pedal is held.
    bool open(float pedal, float forward, float dt);

private:
    float stood_for_ = 0;
    bool open_ = false;
};

// Sideways acceleration, in m/s², a body on these wheel mounts corners with before its inner
// wheels lift: the tyres grip near the wheels, below the centre of mass, and the weight on the
// outer wheels holds the body down. A share of it leaves room for bumps and the springs' lean;
// the result is at most `grip_limit`.
float upright_cornering(const std::vector<Vec3>& mounts, float wheel_radius, float grip_limit);

// m/s along the body's own forward axis, negative rolling backwards; 0 without a body.
float forward_speed(const Rigidbody* body);
// m/s whichever way the body moves; 0 without a body.
float speed(const Rigidbody* body);

}  // namespace platform
