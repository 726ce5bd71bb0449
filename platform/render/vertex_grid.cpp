/*
 * Files each point's index in one cell's list, and cell_of_point_ remembers which, so move() need
 * not search the grid. Building, moving and querying all map positions through cell_of(), whose
 * clamping puts an outlying point and a query reaching it in matching border cells.
 */
#include "platform/render/vertex_grid.h"

#include <algorithm>
#include <cmath>

namespace platform {

VertexGrid::VertexGrid(std::span<const Vec3> points, float cell) : count_(points.size()) {
    Vec3 lo(0), hi(0);
    bool first = true;
    for (const Vec3& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        lo = first ? p : glm::min(lo, p);
        hi = first ? p : glm::max(hi, p);
        first = false;
    }
    const Vec3 span = hi - lo;
    const float widest = std::max({span.x, span.y, span.z});
    // The middle term caps the cells per axis: a widest span of 1000 with a wanted cell of 1 gives
    // cells of 7.8125. The floor then yields 128, plus one is 129, and the clamp brings it back to
    // 128.
    cell_ =
        std::max({cell > 0 && std::isfinite(cell) ? cell : 1.0f, widest / kMaxCellsPerAxis, 1e-6f});
    inverse_cell_ = 1 / cell_;
    origin_ = lo;
    for (int a = 0; a < 3; ++a)
        dims_[a] =
            std::clamp(static_cast<int>(std::floor(span[a] / cell_)) + 1, 1, kMaxCellsPerAxis);
    cells_.assign(static_cast<std::size_t>(dims_.x) * dims_.y * dims_.z, {});
    cell_of_point_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::size_t s = slot(cell_of(points[i]));
        cells_[s].push_back(static_cast<uint32_t>(i));
        cell_of_point_[i] = static_cast<uint32_t>(s);
    }
}

glm::ivec3 VertexGrid::cell_of(const Vec3& p) const {
    glm::ivec3 c;
    for (int a = 0; a < 3; ++a) {
        // Outside the box (or not a number): the border cell on that side. Truncating a
        // non-negative value is its floor.
        const float f = (p[a] - origin_[a]) * inverse_cell_;
        // The bound is tested as a float because converting an out-of-range float to int is
        // undefined.
        c[a] = f >= 0 ? (f < static_cast<float>(dims_[a]) ? static_cast<int>(f) : dims_[a] - 1) : 0;
    }
    return c;
}

void VertexGrid::move(uint32_t index, const Vec3& to) {
    if (index >= cell_of_point_.size()) return;
    const std::size_t was = cell_of_point_[index], now = slot(cell_of(to));
    if (was == now) return;
    cell_of_point_[index] = static_cast<uint32_t>(now);
    std::vector<uint32_t>& list = cells_[was];
    // Overwriting with the last entry avoids shifting the rest; the order within a cell carries no
    // meaning.
    if (auto at = std::find(list.begin(), list.end(), index); at != list.end()) {
        *at = list.back();
        list.pop_back();
    }
    cells_[now].push_back(index);
}

}  // namespace platform
