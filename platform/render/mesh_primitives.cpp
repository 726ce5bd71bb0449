#include "platform/render/mesh_primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/field_traits.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

constexpr std::array<std::pair<const char*, PrimitiveShape>, 4> kShapes{
    {{"box", PrimitiveShape::Box},
     {"plane", PrimitiveShape::Plane},
     {"cylinder", PrimitiveShape::Cylinder},
     {"sphere", PrimitiveShape::Sphere}}};

// Collects vertices and triangles; every triangle is wound to face along its vertices' normals.
struct Builder {
    std::vector<Vec3> vertices, normals;
    std::vector<uint32_t> triangles;

    uint32_t vertex(const Vec3& p, const Vec3& n) {
        vertices.push_back(p);
        normals.push_back(n);
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    // Callers may pass corners in either order. For a 1 × 1 plane, b − a = (1, 0, 0) and c − a =
    // (0, 0, 1) give the cross product (0, −1, 0); its dot with the summed normals (0, 3, 0) is
    // −3, so b and c swap and the triangle faces up. A triangle without area gives 0 and keeps its
    // order.
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a b / c d, a grid cell
        triangle(a, b, c);
        triangle(b, d, c);
    }
    // An s × s grid from `origin` along the edges `u` and `v`, all facing `normal`.
    void grid(const Vec3& origin, const Vec3& u, const Vec3& v, const Vec3& normal, int s) {
        // Indices count from here because a box puts six grids into one builder: with s = 1 the
        // second face starts at vertex 4.
        const auto first = static_cast<uint32_t>(vertices.size());
        // Both loops include s, since s cells need s + 1 points: s = 2 gives 9 vertices. `at`
        // relies on this row-by-row order.
        for (int j = 0; j <= s; ++j)
            for (int i = 0; i <= s; ++i)
                vertex(origin + u * (float(i) / float(s)) + v * (float(j) / float(s)), normal);
        const auto at = [&](int i, int j) {
            return first + static_cast<uint32_t>(j * (s + 1) + i);
        };
        for (int j = 0; j < s; ++j)
            for (int i = 0; i < s; ++i)
                quad(at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
    }
    // Moves the arrays out, so a builder makes one mesh and is then spent.
    Mesh finish() {
        Mesh m;
        m.set(std::move(vertices), std::move(normals), std::move(triangles));
        return m;
    }
};

int clamp_subdivisions(int s) { return std::clamp(s, 1, PrimitiveDef::kMaxSubdivisions); }

// The outward normal of an axis-aligned ellipsoid or elliptic cylinder at unit direction `u`.
Vec3 scaled_normal(const Vec3& u, const Vec3& half) {
    // Dividing by the half size tilts the normal towards the short axis: u = (0.6, 0.8, 0) with
    // half (2, 1, 1) becomes (0.3, 0.8, 0), or about (0.35, 0.94, 0) at unit length. The floor
    // keeps a zero extent from dividing by zero.
    const Vec3 safe = glm::max(half, Vec3(1e-6f));
    return glm::normalize(u / safe);
}

}  // namespace

Mesh make_box(const Vec3& size, int subdivisions) {
    const int s = clamp_subdivisions(subdivisions);
    const Vec3 h = size * 0.5f;
    Builder b;
    for (int axis = 0; axis < 3; ++axis) {
        // The two axes that span the face, taken in rotation: axis 1 (y) gives ua = 2 (z) and va =
        // 0 (x).
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        Vec3 u(0), v(0);
        u[ua] = size[ua];
        v[va] = size[va];
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n(0);
            n[axis] = sign;
            // The grid starts at a corner: the face centre less half of each edge. For size (2, 1,
            // 4) the +x face starts at (1, −0.5, −2). Opposite faces use the same u and v, and the
            // builder turns the winding of whichever needs it.
            b.grid(n * h[axis] - u * 0.5f - v * 0.5f, u, v, n, s);
        }
    }
    return b.finish();
}

Mesh make_plane(const Vec3& size, int subdivisions) {
    Builder b;
    const Vec3 u(size.x, 0, 0), v(0, 0, size.z);
    b.grid(-u * 0.5f - v * 0.5f, u, v, Vec3(0, 1, 0), clamp_subdivisions(subdivisions));
    return b.finish();
}

Mesh make_cylinder(const Vec3& size, int subdivisions) {
    const int s = clamp_subdivisions(subdivisions);
    return make_cylinder(size, s, s);
}

Mesh make_cylinder(const Vec3& size, int subdivisions, int rows) {
    const int sides = 8 * clamp_subdivisions(subdivisions), s = clamp_subdivisions(rows);
    const Vec3 h = size * 0.5f;
    Builder b;
    const auto ring_point = [&](int i, float y) {
        const float a = 2 * kPi * float(i) / float(sides);
        return std::pair{Vec3(h.x * std::cos(a), y, h.z * std::sin(a)),
                         Vec3(std::cos(a), 0, std::sin(a))};
    };
    const auto side = [&](int i, int row) {
        return static_cast<uint32_t>(row * sides + (i % sides));
    };
    for (int row = 0; row <= s; ++row)
        for (int i = 0; i < sides; ++i) {
            auto [p, u] = ring_point(i, -h.y + size.y * float(row) / float(s));
            b.vertex(p, scaled_normal(u, h));
        }
    for (int row = 0; row < s; ++row)
        for (int i = 0; i < sides; ++i)
            b.quad(side(i, row), side(i + 1, row), side(i, row + 1), side(i + 1, row + 1));
    for (float sign : {1.0f, -1.0f}) {
        const Vec3 n(0, sign, 0);
        const uint32_t centre = b.vertex(n * h.y, n);
        for (int i = 0; i < sides; ++i) b.vertex(ring_point(i, sign * h.y).first, n);
        for (int i = 0; i < sides; ++i)
            b.triangle(centre, centre + 1 + static_cast<uint32_t>(i),
                       centre + 1 + static_cast<uint32_t>((i + 1) % sides));
    }
    return b.finish();
}

Mesh make_sphere(const Vec3& size, int subdivisions) {
    const int s = clamp_subdivisions(subdivisions);
    const int meridians = 8 * s, bands = 4 * s;
    const Vec3 h = size * 0.5f;
    Builder b;
    const uint32_t top = b.vertex(Vec3(0, h.y, 0), Vec3(0, 1, 0));
    // Bands 0 and `bands` are the poles, where sin(phi) would squeeze a whole ring into one point,
    // so rings run from 1 to bands − 1. With s = 1 that is 3 rings of 8 plus 2 poles, 26 vertices.
    for (int j = 1; j < bands; ++j) {
        const float phi = kPi * float(j) / float(bands);
        for (int i = 0; i < meridians; ++i) {
            const float theta = 2 * kPi * float(i) / float(meridians);
            const Vec3 u(std::sin(phi) * std::cos(theta), std::cos(phi),
                         std::sin(phi) * std::sin(theta));
            b.vertex(u * h, scaled_normal(u, h));
        }
    }
    const uint32_t bottom = b.vertex(Vec3(0, -h.y, 0), Vec3(0, -1, 0));
    const auto at = [&](int i, int band) {  // band 1 .. bands-1
        // The leading 1 steps over the top pole, which is vertex 0; with 8 meridians, at(0, 2) is
        // 9.
        return 1 + static_cast<uint32_t>((band - 1) * meridians + (i % meridians));
    };
    for (int i = 0; i < meridians; ++i) {
        b.triangle(top, at(i, 1), at(i + 1, 1));
        b.triangle(bottom, at(i, bands - 1), at(i + 1, bands - 1));
    }
    // Joins ring j to ring j + 1, so it stops one short of the last ring; the fans above have
    // already closed both ends.
    for (int j = 1; j + 1 < bands; ++j)
        for (int i = 0; i < meridians; ++i)
            b.quad(at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
    return b.finish();
}

Mesh make_primitive(const PrimitiveDef& shape_def) {
    switch (shape_def.shape) {
        case PrimitiveShape::Box:
            return make_box(shape_def.size, shape_def.subdivisions);
        case PrimitiveShape::Plane:
            return make_plane(shape_def.size, shape_def.subdivisions);
        case PrimitiveShape::Cylinder:
            return make_cylinder(shape_def.size, shape_def.subdivisions);
        case PrimitiveShape::Sphere:
            return make_sphere(shape_def.size, shape_def.subdivisions);
    }
    // Reached only when `shape` holds a value outside the enumeration; the result is an empty
    // mesh.
    return {};
}

const char* primitive_name(PrimitiveShape shape) {
    for (const auto& [name, value] : kShapes)
        if (value == shape) return name;
    return "box";
}

PrimitiveDef read_primitive_def(const nlohmann::json& j) {
    const char* form = "{\"primitive\": \"box\", \"size\": [x, y, z], \"subdivisions\": n}";
    detail::expect(j.is_object() && j.contains("primitive") && j["primitive"].is_string(), form);
    // A misspelt optional key such as "sizes" would otherwise be ignored and leave the default in
    // place.
    for (const auto& [key, _] : j.items())
        if (key != "primitive" && key != "size" && key != "subdivisions")
            throw FieldError{"unknown key \"" + key + "\"; expected " + form};
    PrimitiveDef shape_def;
    const std::string name = j["primitive"].get<std::string>();
    const auto it = std::find_if(kShapes.begin(), kShapes.end(),
                                 [&](const auto& e) { return name == e.first; });
    if (it == kShapes.end())
        throw FieldError{"expected \"primitive\" to be box, plane, cylinder or sphere, not \"" +
                         name + "\""};
    shape_def.shape = it->second;
    if (j.contains("size")) {
        const auto a = detail::read_floats<3>(j["size"], "\"size\" as [x, y, z]");
        shape_def.size = {a[0], a[1], a[2]};
        // A plane may give 0 for y, as make_plane ignores it; the other shapes need a thickness.
        const bool flat = shape_def.shape == PrimitiveShape::Plane;
        if (!(shape_def.size.x > 0 && shape_def.size.z > 0 && (flat ? shape_def.size.y >= 0 : shape_def.size.y > 0)))
            throw FieldError{"expected \"size\" above 0 along each axis"};
    }
    if (j.contains("subdivisions")) {
        const auto& s = j["subdivisions"];
        // The integer test comes first because get would cut 2.5 down to 2. The range is checked
        // in 64 bits, before narrowing to int could turn 4294967297 into 1. Out-of-range values
        // are an error here, while the make_ functions clamp them.
        detail::expect(s.is_number_integer() && s.get<int64_t>() >= 1 &&
                           s.get<int64_t>() <= PrimitiveDef::kMaxSubdivisions,
                       "\"subdivisions\" as a whole number from 1 to 64");
        shape_def.subdivisions = s.get<int>();
    }
    return shape_def;
}

}  // namespace platform
