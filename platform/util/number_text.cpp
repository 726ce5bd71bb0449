#include "platform/util/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace platform {
namespace {

// Decimal exponents written without an exponent: magnitudes from 1e-6 up to below 1e21.
constexpr int kPlainMinExponent = -6;
constexpr int kPlainMaxExponent = 20;

template <typename T>
std::string float_text(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // also for -0, which reads back equal

    // The shortest digits that read back the same come from the exponent form, "-d.ddde+XX"; the
    // plain form is laid out from them, so 1e20f gives "100000000000000000000" rather than the
    // float's exact value "100000002004087734272".
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view shortest(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = shortest.find('e');
    int exponent = 0;
    std::from_chars(shortest.data() + e + (shortest[e + 1] == '+' ? 2 : 1),
                    shortest.data() + shortest.size(), exponent);
    if (exponent < kPlainMinExponent || exponent > kPlainMaxExponent) return std::string(shortest);

    std::string digits;
    for (char c : shortest.substr(0, e)) {
        if (c >= '0' && c <= '9') digits += c;
    }
    std::string text = value < 0 ? "-" : "";
    if (exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        return text + digits;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) return text + digits + std::string(whole - digits.size(), '0');
    return text + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace

std::string to_text(int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string to_text(float value) { return float_text(value); }
std::string to_text(double value) { return float_text(value); }

int round_to_int(float value) {
    if (std::isnan(value)) return 0;
    // Exact in float: a float minus its floor never needs rounding.
    const float floor = std::floor(value);
    const float fraction = value - floor;
    double rounded = floor;
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(floor, 2.0f) != 0)) rounded += 1;
    if (rounded >= 2147483648.0) return std::numeric_limits<int>::max();
    if (rounded < -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

std::string pad_int(int value, int width) {
    // Widened so that the magnitude of INT_MIN is representable.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
    const auto count = static_cast<int>(result.ptr - digits);
    std::string text = value < 0 ? "-" : "";
    if (width > count) text.append(static_cast<std::size_t>(width - count), '0');
    return text.append(digits, result.ptr);
}

std::string two_digits(int value) { return pad_int(value, 2); }

}  // namespace platform
