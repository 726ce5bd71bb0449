#pragma once
// Numbers as the game writes them into texts and logs, and the rounding the game uses.
#include <string>

namespace platform {

// Plain decimal: "42", "-7".
std::string to_text(int value);

// The shortest text that reads back as the same value: "6.5", "0.25", "300", "-0.1", never
// "6.500000". A float is shortest at float precision (0.1f writes "0.1"). Magnitudes from 1e-6 up
// to below 1e21 are written without an exponent; beyond those, in exponent form ("1e+21",
// "2.5e-07") rather than pages of zeros. Negative zero writes "0"; the non-numbers write
// "Infinity", "-Infinity" and "NaN".
std::string to_text(float value);
std::string to_text(double value);

// The nearest int with halves going to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
// Values beyond the int range give the nearest end of the range; NaN gives 0.
int round_to_int(float value);

// At least `width` digits, zero-filled, with the minus sign before the zeros: pad_int(-5, 2) is
// "-05", pad_int(123, 2) is "123". Like the "D" number format of a {0:D2} field.
std::string pad_int(int value, int width);
// The {0:D2} field of clock texts: 5 -> "05".
std::string two_digits(int value);

}  // namespace platform
