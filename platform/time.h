#pragma once
// Game time as components read it. `delta` is the real frame time capped at kMaxDelta, times the
// time scale; fixed steps of `fixed_delta` run while the fixed clock is behind `time`.
#include <cstdint>

namespace platform {

struct Time {
    static constexpr double kMaxDelta = 1.0 / 3.0;
    static constexpr double kFixedDelta = 0.02;

    double delta = 0;           // scaled, capped
    double unscaled_delta = 0;  // real frame time
    double time = 0;            // scaled seconds since start
    double realtime = 0;        // real seconds since start
    double fixed_time = 0;      // scaled time reached by the fixed steps
    double fixed_delta = kFixedDelta;
    double scale = 1;
    uint64_t frame_count = 0;
};

}  // namespace platform
