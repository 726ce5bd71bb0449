#pragma once
// The engine's one random generator. A given seed yields the same draws on every platform: the
// engine is a Mersenne Twister (its output is fixed by the C++ standard) and the mapping to ranges
// is our own, because the standard distributions differ between library vendors.
#include <cstdint>
#include <random>

namespace platform {

class Random {
  public:
    explicit Random(uint32_t seed = 0) { this->seed(seed); }

    void seed(uint32_t seed) { engine_.seed(seed); }

    // An integer in [min, max): the upper bound is never drawn. Returns min when max <= min.
    int range(int min, int max);
    // A float in [min, max], both ends included. With max < min the value lies between them.
    float range(float min, float max);
    // A float in [0, 1], both ends included.
    float value();

  private:
    // One draw in [0, 1] with 24 bits of resolution, the precision of a float.
    double unit();

    std::mt19937 engine_;
};

}  // namespace platform
