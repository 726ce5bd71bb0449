#pragma once
// An axis-aligned rectangle: a corner and a size. The UI uses it in canvas units with the origin
// at the bottom left and y up; the immediate-mode GUI in screen pixels with the origin at the top
// left and y down. In both, (x, y) is the corner nearest the origin.
#include <algorithm>

#include "platform/math.h"

namespace platform {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float x_max() const { return x + width; }
    float y_max() const { return y + height; }
    Vec2 position() const { return {x, y}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Edges count as inside, so adjacent rects leave no gap for a tap to fall through.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x_max() && p.y >= y && p.y <= y_max(); }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The overlap of two rects; empty (zero size) when they do not meet.
inline Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x_max(), b.x_max()), y1 = std::min(a.y_max(), b.y_max());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace platform
