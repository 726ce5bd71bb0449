#pragma once
// An axis-aligned box: centre and half sizes.
#include "platform/math.h"

namespace platform {

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};  // half the size along each axis

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool contains(const Vec3& p) const {
        const Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    static Bounds from_min_max(const Vec3& lo, const Vec3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

}  // namespace platform
