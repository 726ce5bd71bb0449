#pragma once
// Triangle mesh data: vertex positions, normals, triangles (three indices each), optional vertex
// colours and bounds. A vertex colour's alpha says how much of the renderer's colour (the paint)
// it takes: 1 for a car's bodywork, 0 for its tyres and glass, which keep their own colour.
// Front faces wind clockwise seen from outside in the engine's left-handed frame (x right, y up,
// z forward): for a triangle (a, b, c), cross(b − a, c − a) points out of the surface.
//
// Bounds and normals follow the vertices only when asked (recalculate_bounds / _normals), so a
// caller that dents a mesh can keep its normals. Every change to vertices, normals or triangles
// bumps `version`, so the renderer re-uploads exactly the meshes that changed; `id` tells meshes
// apart (a copy is a new mesh with a new id).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"
#include "platform/render/bounds.h"

namespace platform {

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    // Moves on only when the triangles change, so a dent re-sends vertices but not indices.
    uint64_t triangles_version() const { return triangles_version_; }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    const std::vector<Color>& colors() const { return colors_; }
    const Bounds& bounds() const { return bounds_; }
    std::size_t vertex_count() const { return vertices_.size(); }
    std::size_t triangle_count() const { return triangles_.size() / 3; }

    // The same number of vertices keeps normals, colours and triangles (and reuses the storage, so a
    // per-frame edit does not allocate). A new count clears them: they described other vertices.
    void set_vertices(std::span<const Vec3> vertices);
    // Returns false and changes nothing unless there is one normal per vertex.
    bool set_normals(std::span<const Vec3> normals);
    // Returns false and changes nothing unless the count is a multiple of three and every index
    // names a vertex.
    bool set_triangles(std::span<const uint32_t> triangles);
    // Returns false and changes nothing unless there is one colour per vertex (or none at all).
    bool set_colors(std::vector<Color> colors);
    // Sets everything at once and recomputes the bounds; false (nothing changed) on a mismatch.
    bool set(std::vector<Vec3> vertices, std::vector<Vec3> normals,
             std::vector<uint32_t> triangles);

    // In-place edits of a few vertices (dents), without copying the rest. Between begin and end
    // the caller moves vertices through the span; `end_vertex_edit` is told each moved index once
    // with its position before the edit, and leaves the bounds exactly as recalculate_bounds
    // would, going over all vertices only on an axis where a vertex at the edge moved inward.
    std::span<Vec3> begin_vertex_edit() { return vertices_; }
    void end_vertex_edit(std::span<const uint32_t> moved, std::span<const Vec3> before);

    // Each vertex normal is the area-weighted mean of its triangles' normals; a vertex that no
    // triangle (of any area) uses gets the up vector rather than a zero that shades as black.
    void recalculate_normals();
    void recalculate_bounds();

private:
    void changed() { ++version_; }

    uint64_t id_;
    uint64_t version_ = 0;
    uint64_t triangles_version_ = 0;
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<uint32_t> triangles_;
    std::vector<Color> colors_;
    Bounds bounds_;
    Vec3 lo_{0}, hi_{0};         // the corners bounds_ was made from, kept exact for edits
    bool corners_known_ = true;  // lo_ and hi_ are those of the present vertices
};

}  // namespace platform
