#include "platform/util/random.h"

#include <algorithm>

namespace platform {

int Random::range(int min, int max) {
    if (max <= min) return min;
    // The span can exceed INT_MAX (e.g. INT_MIN..INT_MAX), so it is worked out unsigned.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Multiply-and-shift with rejection of the few draws that would favour low values, so every
    // integer of the range is equally likely.
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    uint64_t product;
    do {
        product = static_cast<uint64_t>(engine_()) * span;
    } while (static_cast<uint32_t>(product) < threshold);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float Random::range(float min, float max) {
    // Worked in double so that even -FLT_MAX..FLT_MAX cannot overflow; the clamp keeps the
    // result inside the range after rounding back to float.
    const double drawn = min + (static_cast<double>(max) - min) * unit();
    return std::clamp(static_cast<float>(drawn), std::min(min, max), std::max(min, max));
}

float Random::value() { return static_cast<float>(unit()); }

double Random::unit() {
    // Dividing by 2^24 - 1 rather than 2^24 makes 1 reachable as well as 0.
    constexpr double kTop = (1u << 24) - 1;
    return (engine_() >> 8) / kTop;
}

}  // namespace platform
