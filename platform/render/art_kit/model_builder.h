#pragma once
// Puts generated parts together into one coloured mesh, the way the art kit builds its low-poly
// models: each part is a primitive turned, moved and coloured, either in a colour of its own or in
// the renderer's paint (see Mesh's colours).
#include "platform/math.h"
#include "platform/render/mesh.h"

namespace platform {

// A colour of the part's own, untouched by the renderer's colour.
constexpr Color own(float r, float g, float b) { return {r, g, b, 0}; }
// The renderer's colour, darkened by `shade`.
constexpr Color paint(float shade = 1) { return {shade, shade, shade, 1}; }

// The flat faces of a part, named by where they point along the part's own axes before it is
// turned: -x, +x, -y, +y, -z, +z. A face that can never be seen (the underside of what stands on
// the ground, a paint mark's edges, the back of a pane against a wall) is left out by not naming
// its side, which spares the renderer its triangles.
enum Side : unsigned { kLeft = 1, kRight = 2, kBottom = 4, kTop = 8, kBack = 16, kFront = 32 };
constexpr unsigned kEverySide = 63;

class ModelBuilder {
public:
    // Adds `part`, turned by `degrees` (Euler, as transforms are) and then moved to `at`. Of its
    // flat faces only those on `sides` are kept; curved faces (a cylinder's wall, a sphere) always
    // are.
    ModelBuilder& add(const Mesh& part, const Vec3& at, const Color& color,
                      const Vec3& degrees = Vec3(0), unsigned sides = kEverySide);
    // A flat four-sided face, corners in order around it; it faces where `outward` points.
    ModelBuilder& quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                       const Vec3& outward, const Color& color);
    ModelBuilder& triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward,
                           const Color& color);

    // The model. With every axis of `fit` above 0 it is scaled about the origin so that its bounds
    // span `fit`.
    Mesh finish(const Vec3& fit = Vec3(0));

private:
    uint32_t vertex(const Vec3& p, const Vec3& n, const Color& c);

    std::vector<Vec3> vertices_, normals_;
    std::vector<Color> colors_;
    std::vector<uint32_t> triangles_;
};

}  // namespace platform
