#pragma once
// A grid of cells over a set of points that move now and then (a mesh's vertices as it is
// dented), to find the points near a place without testing them all. The cells cover the points'
// box as it was when the grid was made; a point that later leaves it is kept in the nearest
// border cell, so queries stay complete however far points move. A query visits every point
// within `radius` of a centre, and some a little farther, in no particular order (the caller
// tests exact distances). Whoever moves a point tells the grid.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"

namespace platform {

class VertexGrid {
public:
    static constexpr int kMaxCellsPerAxis = 128;

    VertexGrid() = default;
    // `cell` is the side of a cell wanted, in the points' units; a quarter or half of the usual
    // query radius works well. Large boxes get larger cells, up to kMaxCellsPerAxis an axis.
    VertexGrid(std::span<const Vec3> points, float cell);

    std::size_t size() const { return count_; }
    // Calls visit(index) for the candidates around `centre`.
    template <class Visit>
    void for_each_near(const Vec3& centre, float radius, Visit&& visit) const {
        if (count_ == 0 || !(radius >= 0)) return;
        const glm::ivec3 lo = cell_of(centre - Vec3(radius)), hi = cell_of(centre + Vec3(radius));
        for (int z = lo.z; z <= hi.z; ++z)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int x = lo.x; x <= hi.x; ++x)
                    for (const uint32_t i : cells_[slot({x, y, z})]) visit(i);
    }
    // Point `index` is now at `to`.
    void move(uint32_t index, const Vec3& to);

private:
    glm::ivec3 cell_of(const Vec3& p) const;
    std::size_t slot(const glm::ivec3& c) const {
        return (static_cast<std::size_t>(c.z) * dims_.y + c.y) * dims_.x + c.x;
    }

    Vec3 origin_{0};
    float cell_ = 1;
    float inverse_cell_ = 1;
    glm::ivec3 dims_{1};
    std::size_t count_ = 0;
    std::vector<std::vector<uint32_t>> cells_;
    std::vector<uint32_t> cell_of_point_;  // the slot each point is kept in
};

}  // namespace platform
