#pragma once
// Fractions such as fill amounts, positions and tween factors live in [0, 1].
namespace platform {

// Not-a-number reads as 0.
inline float clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

}  // namespace platform
