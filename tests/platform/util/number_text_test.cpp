/*
 * Pins the exact text that to_text, pad_int and two_digits produce, and the whole numbers that
 * round_to_int returns. Tables of literal cases fix the wording for each type, including where
 * plain digits give way to an exponent and how infinities and NaN are spelled. Two further tests
 * feed random bit patterns through to_text and parse the result back, which covers magnitudes a
 * table would miss. The tests share no state, so they can run in any order.
 */
#include "platform/util/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace platform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(NumberText, IntegersArePlainDecimal) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"}, {42, "42"}, {-7, "-7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) EXPECT_EQ(to_text(c.value), c.text);
}

TEST(NumberText, FloatsTakeTheirShortestForm) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {6.5f, "6.5"},
        {0.25f, "0.25"},
        {300.0f, "300"},
        {-0.1f, "-0.1"},
        {0.1f, "0.1"},  // shortest at float precision, not 0.10000000149011612
        {1000.0f, "1000"},
        {1000000.0f, "1000000"},  // no exponent for big game numbers
        {123456.79f, "123456.79"},
        {16777216.0f, "16777216"},
        {1e20f, "100000000000000000000"},  // the shortest digits, not the float's exact value
        {1e21f, "1e+21"},
        {-2.5e22f, "-2.5e+22"},
        {1e-6f, "0.000001"},
        {0.00012f, "0.00012"},
        {1e-7f, "1e-07"},
        {FLT_MAX, "3.4028235e+38"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {kNaN, "NaN"},
        {-kNaN, "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(to_text(c.value), c.text) << c.text;
}

// The double overload has to work at double precision: 1.0 / 3 needs sixteen digits to read back,
// far more than a float carries. 5e-324 is the smallest subnormal, where one digit already
// identifies the value.
TEST(NumberText, DoublesTakeTheirShortestForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {2.5, "2.5"},
        {1.0 / 3, "0.3333333333333333"},
        {1234567.125, "1234567.125"},
        {-90.4, "-90.4"},
        {1e21, "1e+21"},
        {1e300, "1e+300"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(to_text(c.value), c.text) << c.text;
}

// Every finite float, whatever its magnitude, reads back as itself.
TEST(NumberText, FloatTextReadsBackTheSameValue) {
    // The standard fixes the output of mt19937 for a given seed, so a failing pattern comes up
    // again on the next run.
    std::mt19937 bits(99);
    for (int i = 0; i < 20000; ++i) {
        // Taking raw bits as a float spreads the samples over all exponents, where a uniform range
        // of reals would give hardly any tiny values.
        const uint32_t pattern = bits();
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        // NaN never equals itself, and zero would fall under the small magnitudes below that must
        // show an exponent, although it prints as "0".
        if (!std::isfinite(value) || value == 0) continue;
        const std::string text = to_text(value);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
        const float magnitude = std::fabs(value);
        const bool exponent = text.find('e') != std::string::npos;
        // The bands from 1e-7 to 1e-5 and from 1e20 to 1e22 are left open because the notation
        // changes inside them; the table above pins values there, such as 1e20 plain and 1e21 with
        // an exponent.
        if (magnitude >= 1e-5f && magnitude < 1e20f) {
            ASSERT_FALSE(exponent) << text;
        } else if (magnitude < 1e-7f || magnitude >= 1e22f) {
            ASSERT_TRUE(exponent) << text;
        }
    }
}

TEST(NumberText, DoubleTextReadsBackTheSameValue) {
    std::mt19937_64 bits(99);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t pattern = bits();
        double value;
        std::memcpy(&value, &pattern, sizeof value);
        // Zero may stay in here: no notation is checked, and a negative zero still compares equal
        // to the zero read back.
        if (!std::isfinite(value)) continue;
        const std::string text = to_text(value);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

// 0.49999997f guards against rounding by adding a half, since that sum is already 1 in float
// arithmetic. Values beyond int, where a bare cast would be undefined, clamp to the nearer limit,
// and NaN gives 0.
TEST(NumberText, RoundToIntSendsHalvesToTheEvenNeighbour) {
    const struct {
        float value;
        int rounded;
    } cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {0.49999997f, 0},
        {2.6f, 3},
        {-2.6f, -3},
        {-2.4f, -2},
        {8388609.0f, 8388609},        // beyond 2^23 every float is whole
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {1e10f, INT_MAX},
        {-1e10f, INT_MIN},
        {-2147483648.0f, INT_MIN},
        {kInf, INT_MAX},
        {-kInf, INT_MIN},
        {kNaN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(round_to_int(c.value), c.rounded) << c.value;
}

// The width counts digits and leaves out the sign, so -5 at width 2 becomes "-05". It is a
// minimum: longer numbers stay whole, and zero or negative widths add nothing. INT_MIN has ten
// digits, so width 12 adds two zeros; its magnitude does not fit in an int.
TEST(NumberText, PadIntZeroFillsAfterTheSign) {
    const struct {
        int value;
        int width;
        const char* text;
    } cases[] = {
        {5, 2, "05"},
        {-5, 2, "-05"},
        {0, 2, "00"},
        {123, 2, "123"},
        {42, 4, "0042"},
        {-123, 5, "-00123"},
        {7, 0, "7"},
        {7, -3, "7"},
        {INT_MIN, 2, "-2147483648"},
        {INT_MIN, 12, "-002147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(pad_int(c.value, c.width), c.text) << c.text;
}

TEST(NumberText, TwoDigitsForClockFields) {
    EXPECT_EQ(two_digits(0), "00");
    EXPECT_EQ(two_digits(5), "05");
    EXPECT_EQ(two_digits(59), "59");
    EXPECT_EQ(two_digits(150), "150");  // minutes of a long clock are not cut
}

}  // namespace
}  // namespace platform
