#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_primitives.h"
#include "platform/render/mesh_renderer.h"
#include "tests/platform/render/mesh_field.h"
#include "tests/support/test_world.h"

namespace {

using namespace platform;
using testing_support::TestWorld;

struct PrimitiveCase {
    PrimitiveShape shape;
    int subdivisions;
    // Vertices as stored, so a box corner counts once for each of its three faces: 6 × (3 + 1)² =
    // 96 at 3 subdivisions.
    std::size_t vertices;
    // Each grid square gives two triangles: a box at 3 subdivisions has 6 × 2 × 3² = 108, a plane
    // at 4 has 2 × 4² = 32.
    std::size_t triangles;
};

// The counts documented with the generators.
const PrimitiveCase kPrimitives[] = {
    {PrimitiveShape::Box, 1, 24, 12},      {PrimitiveShape::Box, 3, 96, 108},
    {PrimitiveShape::Plane, 1, 4, 2},      {PrimitiveShape::Plane, 4, 25, 32},
    {PrimitiveShape::Cylinder, 1, 34, 32}, {PrimitiveShape::Cylinder, 2, 82, 96},
    {PrimitiveShape::Sphere, 1, 26, 48},   {PrimitiveShape::Sphere, 2, 114, 224},
};

TEST(MeshPrimitives, CountsWindingNormalsAndBoundsAgree) {
    // Three different sizes, so a generator that mixed up its axes would give the wrong extents.
    const Vec3 size(2, 3, 4);
    for (const PrimitiveCase& c : kPrimitives) {
        SCOPED_TRACE(std::string(primitive_name(c.shape)) + " " + std::to_string(c.subdivisions));
        const Mesh m = make_primitive({c.shape, size, c.subdivisions});
        ASSERT_EQ(m.vertex_count(), c.vertices);
        ASSERT_EQ(m.triangle_count(), c.triangles);
        ASSERT_EQ(m.normals().size(), m.vertex_count());
        const bool flat = c.shape == PrimitiveShape::Plane;
        // Extents are half sizes: (1, 1.5, 2) for the solid shapes. A plane has no height, so its
        // size of 3 along y must leave no trace.
        const Vec3 half = flat ? Vec3(1, 0, 2) : size * 0.5f;
        EXPECT_LT(glm::length(m.bounds().center), 1e-5f);
        EXPECT_LT(glm::length(m.bounds().extents - half), 1e-5f);

        for (std::size_t i = 0; i < m.vertex_count(); ++i) {
            const Vec3 n = m.normals()[i];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
            // Every shape surrounds the origin (the plane faces up from it): outward is away from
            // it.
            if (flat)
                EXPECT_EQ(n, Vec3(0, 1, 0));
            else
                EXPECT_GT(glm::dot(n, m.vertices()[i]), 0) << i;
        }
        const auto& t = m.triangles();
        for (std::size_t k = 0; k < t.size(); k += 3) {
            const Vec3 a = m.vertices()[t[k]], b = m.vertices()[t[k + 1]],
                       cc = m.vertices()[t[k + 2]];
            const Vec3 face = glm::cross(b - a, cc - a);
            // A triangle without area has a zero cross product and so no facing to test. ASSERT
            // ends the whole test here, later shapes included.
            ASSERT_GT(glm::length(face), 1e-6f) << "degenerate triangle " << k / 3;
            // The shapes are convex and centred on the origin, so a triangle's centre also points
            // outwards. That fails for the plane, whose centres lie at right angles to its normal,
            // hence the fixed up vector.
            const Vec3 centre = (a + b + cc) / 3.0f;
            EXPECT_GT(glm::dot(face, flat ? Vec3(0, 1, 0) : centre), 0)
                << "triangle " << k / 3 << " faces inwards";
        }
        // Recomputed from the winding, the normals agree with the generated ones.
        Mesh again = m;
        // Works on a copy, so the generated normals stay available for comparison. A dot product
        // above 0.85 lets two unit normals differ by just under 32°, since flat facets only
        // approximate a curved surface.
        again.recalculate_normals();
        for (std::size_t i = 0; i < m.vertex_count(); ++i)
            EXPECT_GT(glm::dot(again.normals()[i], m.normals()[i]), 0.85f) << i;
    }
}

TEST(Mesh, VertexEditsBumpTheVersionAndRecalculationFollowsThem) {
    Mesh m = make_plane(Vec3(2, 0, 2));
    const uint64_t v0 = m.version();
    // Stand the plane up and lift it: it now faces along the turned up vector.
    const Quat turn = glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0));
    std::vector<Vec3> verts = m.vertices();
    // The turn takes +y to +z and +z to −y, so the plane's depth of 2 becomes height: after the
    // lift, y runs from 4 to 6 and z is about 0.
    for (Vec3& p : verts) p = turn * p + Vec3(0, 5, 0);
    m.set_vertices(verts);
    EXPECT_GT(m.version(), v0);
    EXPECT_EQ(m.triangle_count(), 2u);         // same count keeps the triangles
    EXPECT_EQ(m.normals()[0], Vec3(0, 1, 0));  // normals and bounds wait to be asked
    EXPECT_NEAR(m.bounds().center.y, 0, 1e-6f);

    m.recalculate_bounds();
    EXPECT_NEAR(m.bounds().center.y, 5, 1e-5f);
    EXPECT_NEAR(m.bounds().extents.y, 1, 1e-5f);
    EXPECT_NEAR(m.bounds().extents.z, 0, 1e-5f);
    // Read again after the bounds were recalculated, so that the next check credits the change to
    // the normals alone.
    const uint64_t v1 = m.version();
    m.recalculate_normals();
    EXPECT_GT(m.version(), v1);
    for (const Vec3& n : m.normals()) EXPECT_LT(glm::length(n - turn * Vec3(0, 1, 0)), 1e-5f);

    // Bad edits change nothing.
    const uint64_t v2 = m.version();
    // Four vertices allow indices 0 to 3, so 4 is the first one out of range.
    const uint32_t out_of_range[] = {0, 1, 4};
    EXPECT_FALSE(m.set_triangles(out_of_range));
    const uint32_t not_triples[] = {0, 1};
    EXPECT_FALSE(m.set_triangles(not_triples));
    // Three normals cannot describe four vertices. The unchanged version below shows that a
    // refused edit does not announce itself as a change.
    EXPECT_FALSE(m.set_normals(std::vector<Vec3>(3, Vec3(0, 1, 0))));
    EXPECT_EQ(m.version(), v2);
    EXPECT_EQ(m.triangle_count(), 2u);

    // A new vertex count drops what described the old vertices.
    m.set_vertices(std::vector<Vec3>(3, Vec3(0)));
    EXPECT_EQ(m.triangle_count(), 0u);
    EXPECT_TRUE(m.normals().empty());
}

TEST(Mesh, InPlaceEditsLeaveTheBoundsAsARecalculationWould) {
    struct Case {
        const char* what;
        uint32_t vertex;
        Vec3 to;
    };
    // Corners of a 2 × 2 × 2 box at (±1, ±1, ±1), and a point inside it.
    const Case cases[] = {
        {"an inside point moves, still inside", 8, {0.5f, 0, 0}},
        {"an inside point leaves the box", 8, {3, 0, -4}},
        {"a corner moves out", 0, {-2, -1, -1}},
        {"a corner moves in, and it alone stood at -x", 0, {-0.5f, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vec3> corners;
        // The bits of i pick the signs: bit 0 for x, bit 1 for y, bit 2 for z, so corner 5 is (1,
        // −1, 1).
        for (int i = 0; i < 8; ++i) corners.emplace_back(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        // Only the first corner stands at x = -1; the others at -x sit a little inside.
        for (int i = 2; i < 8; i += 2) corners[i].x = -0.9f;
        // This is vertex 8, the inside point that the first two cases move.
        corners.emplace_back(0, 0, 0);
        Mesh edited;
        edited.set_vertices(corners);
        edited.recalculate_bounds();
        const uint64_t version = edited.version(), triangles = edited.triangles_version();
        const std::span<Vec3> v = edited.begin_vertex_edit();
        // The window writes straight into the mesh, so the old position has to be copied before
        // the next assignment overwrites it.
        const Vec3 before[] = {v[c.vertex]};
        const uint32_t moved[] = {c.vertex};
        v[c.vertex] = c.to;
        // Receives the moved indices with their old positions in the same order. The old ones
        // matter when a vertex leaves a face of the bounds: as corner 0 goes from x = −1 to −0.5,
        // the lower side becomes −0.9, held by the other corners.
        edited.end_vertex_edit(moved, before);
        EXPECT_GT(edited.version(), version);
        EXPECT_EQ(edited.triangles_version(), triangles) << "the window re-sends the vertices only";
        Mesh remeasured = edited;
        remeasured.recalculate_bounds();
        // Compared exactly, without a tolerance: both ways have to arrive at the same floats.
        EXPECT_EQ(edited.bounds().center, remeasured.bounds().center);
        EXPECT_EQ(edited.bounds().extents, remeasured.bounds().extents);
    }
}

TEST(MeshFilter, ACloneSharesTheModelUntilOneOfThemEditsIt) {
    TestWorld world;
    GameObject& car = world.create_object("car");
    give_primitive(car, {PrimitiveShape::Box, Vec3(2, 1, 4), 2});
    auto* original = car.get_component<MeshFilter>();
    ASSERT_NE(original, nullptr);
    ASSERT_NE(car.get_component<MeshRenderer>(), nullptr);
    GameObject& copy = world.instantiate(car);
    auto* clone = copy.get_component<MeshFilter>();
    EXPECT_EQ(clone->shared_mesh.get(), original->shared_mesh.get());

    // Two filters hold the mesh at this point, so asking for an editable one gives the clone its
    // own copy under a new id.
    Mesh& dented = clone->mesh();
    EXPECT_NE(dented.id(), original->shared_mesh->id());
    std::vector<Vec3> verts = dented.vertices();
    verts[0] += Vec3(0, 0, 0.3f);
    dented.set_vertices(verts);
    EXPECT_NE(original->shared_mesh->vertices()[0], verts[0]);
    // The original is now the only user of its mesh, so editing it copies nothing.
    const uint64_t id = original->shared_mesh->id();
    EXPECT_EQ(original->mesh().id(), id);
}

TEST(MeshFilter, ScenesAuthorPrimitivesAndBadOnesAreErrors) {
    std::shared_ptr<Mesh> mesh;
    render_testing::read_mesh_field(
        mesh, R"({"primitive": "sphere", "size": [1, 1, 1], "subdivisions": 2})");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertex_count(), 114u);
    render_testing::read_mesh_field(mesh, R"({"primitive": "box"})");
    EXPECT_EQ(mesh->vertex_count(), 24u);

    render_testing::expect_refusals({
        {R"({"primitive": "cone"})", "box, plane, cylinder or sphere, not \"cone\""},
        {R"({"primitive": "box", "size": [1, 0, 1]})", "above 0"},
        {R"({"primitive": "box", "size": [1, 1]})", "[x, y, z]"},
        {R"({"primitive": "box", "subdivisions": 0})", "from 1 to 64"},
        {R"({"primitive": "box", "subdivision": 2})", "unknown key \"subdivision\""},
        {R"("box")", "expected {\"primitive\""},
    });
}

}  // namespace
