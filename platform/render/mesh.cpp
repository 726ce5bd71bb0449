/*
 * Keeps a mesh's normals, colours and triangles fitting its vertices. The setters that can refuse
 * a list check it first and leave the mesh as it was. triangles_version_ moves when the index list
 * is replaced or dropped. The exact corners lo_ and hi_ let end_vertex_edit() update the bounds
 * without a full scan, as long as corners_known_ holds.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Ids start at 1, so 0 never names a mesh.
uint64_t next_mesh_id() {
    static uint64_t last = 0;
    return ++last;
}

bool indices_fit(std::span<const uint32_t> triangles, std::size_t vertex_count) {
    // Only whole triangles with existing vertices pass; an empty list does too.
    return triangles.size() % 3 == 0 && std::all_of(triangles.begin(), triangles.end(),
                                                    [&](uint32_t i) { return i < vertex_count; });
}

}  // namespace

Mesh::Mesh() : id_(next_mesh_id()) {}

// A copy takes an id of its own, so whatever is kept by id never mixes up the two meshes.
Mesh::Mesh(const Mesh& other)
    : id_(next_mesh_id()),
      vertices_(other.vertices_),
      normals_(other.normals_),
      triangles_(other.triangles_),
      colors_(other.colors_),
      bounds_(other.bounds_),
      lo_(other.lo_),
      hi_(other.hi_),
      corners_known_(other.corners_known_) {}

// Unlike a copy, assignment keeps this mesh's id and shows the new content through the version and
// changed().
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    triangles_ = other.triangles_;
    ++triangles_version_;
    colors_ = other.colors_;
    bounds_ = other.bounds_;
    lo_ = other.lo_;
    hi_ = other.hi_;
    corners_known_ = other.corners_known_;
    changed();
    return *this;
}

void Mesh::set_vertices(std::span<const Vec3> vertices) {
    // Another count makes the old indices, normals and colours meaningless, so set the vertices
    // first and the rest after. With an equal count they all stay.
    if (vertices.size() != vertices_.size()) {
        normals_.clear();
        triangles_.clear();
        ++triangles_version_;
        colors_.clear();
    }
    vertices_.assign(vertices.begin(), vertices.end());
    // bounds_ keeps its old value until recalculate_bounds() or end_vertex_edit() runs.
    corners_known_ = false;
    changed();
}

bool Mesh::set_normals(std::span<const Vec3> normals) {
    if (normals.size() != vertices_.size()) return false;
    normals_.assign(normals.begin(), normals.end());
    changed();
    return true;
}

bool Mesh::set_triangles(std::span<const uint32_t> triangles) {
    if (!indices_fit(triangles, vertices_.size())) return false;
    triangles_.assign(triangles.begin(), triangles.end());
    ++triangles_version_;
    changed();
    return true;
}

bool Mesh::set_colors(std::vector<Color> colors) {
    // An empty list is allowed and removes the colours.
    if (!colors.empty() && colors.size() != vertices_.size()) return false;
    colors_ = std::move(colors);
    changed();
    return true;
}

bool Mesh::set(std::vector<Vec3> vertices, std::vector<Vec3> normals,
               std::vector<uint32_t> triangles) {
    if (normals.size() != vertices.size() || !indices_fit(triangles, vertices.size())) return false;
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    triangles_ = std::move(triangles);
    ++triangles_version_;
    colors_.clear();
    recalculate_bounds();
    changed();
    return true;
}

void Mesh::recalculate_normals() {
    normals_.assign(vertices_.size(), Vec3(0));
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // Unnormalised, its length is twice the triangle's area: the weight we want.
        const Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vec3& n : normals_) {
        const float len = glm::length(n);
        // Vertices in no triangle, or only in ones without area, have no direction to take and
        // point up.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
    changed();
}

void Mesh::recalculate_bounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        lo_ = hi_ = Vec3(0);
        corners_known_ = true;
        return;
    }
    Vec3 lo = vertices_.front(), hi = vertices_.front();
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    lo_ = lo;
    hi_ = hi;
    corners_known_ = true;
    bounds_ = Bounds::from_min_max(lo, hi);
}

// before[i] is where vertex moved[i] stood before the edit, so `before` must be at least as long
// as `moved`.
void Mesh::end_vertex_edit(std::span<const uint32_t> moved, std::span<const Vec3> before) {
    changed();
    if (!corners_known_) return recalculate_bounds();
    if (moved.empty() || vertices_.empty()) return;
    // The loop widens these copies and compares old positions with lo_ and hi_, which must stay
    // the corners from before the edit.
    Vec3 lo = lo_, hi = hi_;
    bool full[3] = {false, false, false};
    for (std::size_t i = 0; i < moved.size(); ++i) {
        const Vec3& was = before[i];
        const Vec3& now = vertices_[moved[i]];
        for (int a = 0; a < 3; ++a) {
            // A vertex that stood at an edge and moved in may have been the only one there.
            if ((was[a] == lo_[a] && now[a] > was[a]) || (was[a] == hi_[a] && now[a] < was[a]))
                full[a] = true;
            lo[a] = std::min(lo[a], now[a]);
            hi[a] = std::max(hi[a], now[a]);
        }
    }
    for (int a = 0; a < 3; ++a) {
        // Only an axis that may have shrunk is scanned again. With x from 0 to 10, a vertex going
        // from 10 to 7 needs the scan, while one going from 5 to 12 has already raised the edge to
        // 12.
        if (!full[a]) continue;
        float l = vertices_.front()[a], h = l;
        for (const Vec3& v : vertices_) {
            l = std::min(l, v[a]);
            h = std::max(h, v[a]);
        }
        lo[a] = l;
        hi[a] = h;
    }
    lo_ = lo;
    hi_ = hi;
    bounds_ = Bounds::from_min_max(lo, hi);
}

}  // namespace platform
