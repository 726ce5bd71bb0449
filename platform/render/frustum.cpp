/*
 * Carries boxes into world space and tests them against the six planes of a clip matrix.
 */
#include "platform/render/frustum.h"

namespace platform {

Bounds transform_bounds(const Bounds& local, const Mat4& model) {
    const glm::mat3 m(model);
    // With absolute axes no half size cancels another: a unit square turned 45 degrees reaches
    // about 1.41 times as far.
    const glm::mat3 reach(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
    return {Vec3(model * Vec4(local.center, 1)), reach * local.extents};
}

Frustum::Frustum(const Mat4& c) {
    const Vec4 row0(c[0][0], c[1][0], c[2][0], c[3][0]);
    const Vec4 row1(c[0][1], c[1][1], c[2][1], c[3][1]);
    const Vec4 row2(c[0][2], c[1][2], c[2][2], c[3][2]);
    const Vec4 row3(c[0][3], c[1][3], c[2][3], c[3][3]);
    // Clip space keeps -w <= x <= w, so w + x >= 0 and w - x >= 0 are the first two planes.
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool Frustum::may_see(const Bounds& b) const {
    for (const Vec4& p : planes_) {
        const Vec3 n(p);
        if (glm::dot(n, b.center) + glm::dot(glm::abs(n), b.extents) + p.w < 0) return false;
    }
    return true;
}

}  // namespace platform
