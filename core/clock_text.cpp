#include "core/clock_text.h"

#include <cmath>
#include <limits>

#include "platform/util/number_text.h"

namespace game {

int whole_seconds(float seconds_left) {
    constexpr double kMax = std::numeric_limits<int>::max();
    const double whole = std::trunc(static_cast<double>(seconds_left));
    // NaN fails the first test; the second keeps the cast in range.
    return whole > 0 ? static_cast<int>(whole < kMax ? whole : kMax) : 0;
}

std::string clock_text(float seconds_left) {
    const int s = whole_seconds(seconds_left);
    return platform::two_digits(s / 60) + ":" + platform::two_digits(s % 60);
}

}  // namespace game
