#include "platform/render/art_kit/model_builder.h"

#include <cmath>
#include <utility>
#include <vector>

namespace platform {

uint32_t ModelBuilder::vertex(const Vec3& p, const Vec3& n, const Color& c) {
    vertices_.push_back(p);
    normals_.push_back(n);
    colors_.push_back(c);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

namespace {

constexpr uint32_t kUnused = ~0u;

// The side a vertex normal points to when it lies along an axis, else 0.
unsigned side_of(const Vec3& n) {
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(n[axis]) > 0.999f) return 1u << (2 * axis + (n[axis] > 0 ? 1 : 0));
    return 0;
}

}  // namespace

ModelBuilder& ModelBuilder::add(const Mesh& part, const Vec3& at, const Color& color,
                                const Vec3& degrees, unsigned sides) {
    const Quat turn = quat_from_euler(degrees);
    const auto& normals = part.normals();
    const auto normal = [&](uint32_t i) { return i < normals.size() ? normals[i] : Vec3(0, 1, 0); };
    const auto& t = part.triangles();
    std::vector<std::size_t> kept;
    std::vector<uint32_t> index(part.vertex_count(), kUnused);
    for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
        const unsigned side = side_of(normal(t[k]));
        const bool flat = side != 0 && side == side_of(normal(t[k + 1])) &&
                          side == side_of(normal(t[k + 2]));
        if (flat && !(sides & side)) continue;
        kept.push_back(k);
        for (std::size_t c = k; c < k + 3; ++c) index[t[c]] = 0;
    }
    // The part's vertices that a kept face uses, in the part's order.
    for (uint32_t i = 0; i < part.vertex_count(); ++i)
        if (index[i] != kUnused)
            index[i] = vertex(at + turn * part.vertices()[i], turn * normal(i), color);
    for (std::size_t k : kept)
        for (std::size_t c = k; c < k + 3; ++c) triangles_.push_back(index[t[c]]);
    return *this;
}

ModelBuilder& ModelBuilder::triangle(const Vec3& a, const Vec3& b, const Vec3& c,
                                     const Vec3& outward, const Color& color) {
    // Corners may come in either order. For (0,0,0), (1,0,0), (0,0,1) the cross product is
    // (0,-1,0); with outward (0,1,0) both normal and winding flip. Collinear corners give no
    // direction to normalize.
    Vec3 n = glm::cross(b - a, c - a);
    const bool flip = glm::dot(n, outward) < 0;
    n = glm::normalize(flip ? -n : n);
    const uint32_t ia = vertex(a, n, color), ib = vertex(b, n, color), ic = vertex(c, n, color);
    if (flip)
        triangles_.insert(triangles_.end(), {ia, ic, ib});
    else
        triangles_.insert(triangles_.end(), {ia, ib, ic});
    return *this;
}

ModelBuilder& ModelBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                                 const Vec3& outward, const Color& color) {
    triangle(a, b, c, outward, color);
    return triangle(a, c, d, outward, color);
}

Mesh ModelBuilder::finish(const Vec3& fit) {
    if (fit.x > 0 && fit.y > 0 && fit.z > 0 && !vertices_.empty()) {
        Vec3 lo = vertices_.front(), hi = lo;
        for (const Vec3& v : vertices_) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        // The floor avoids dividing by zero on a flat axis. Scaling is about the origin, so an
        // off-centre model's offset grows too.
        const Vec3 scale = fit / glm::max(hi - lo, Vec3(1e-6f));
        for (Vec3& v : vertices_) v *= scale;
        // Dividing by the scale keeps normals perpendicular when the axes stretch unevenly.
        for (Vec3& n : normals_) n = glm::normalize(n / scale);
    }
    Mesh m;
    m.set(std::move(vertices_), std::move(normals_), std::move(triangles_));
    m.set_colors(std::move(colors_));
    *this = {};
    return m;
}

}  // namespace platform
