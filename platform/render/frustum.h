#pragma once
// The space a view (or the sun's shadow map) sees, as six planes taken from its world-to-clip
// matrix, so a renderer can skip what lies wholly outside it.
#include <array>

#include "platform/math.h"
#include "platform/render/bounds.h"

namespace platform {

// The axis-aligned box around `local` carried through `model` (a box in a mesh's own space into
// the world).
Bounds transform_bounds(const Bounds& local, const Mat4& model);

class Frustum {
public:
    // From a GL clip matrix (depth −1..1): what it maps inside the clip cube.
    explicit Frustum(const Mat4& world_to_clip);

    // False only when the box lies wholly outside one of the planes (a box near a corner may be
    // kept though outside: cheap and never wrong the other way).
    bool may_see(const Bounds& world) const;

private:
    std::array<Vec4, 6> planes_;  // xyz the inward normal, w the offset
};

}  // namespace platform
