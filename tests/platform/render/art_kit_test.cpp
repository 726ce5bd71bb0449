// The art kit's models: every name builds a whole, coloured mesh; vehicles fill an asked size;
// laid-out props repeat their details along their length; scenes name models and bad ones are
// errors that say what was expected.
#include "platform/render/art_kit/art_kit.h"

#include <gtest/gtest.h>

#include "platform/render/art_kit/model_builder.h"
#include "platform/render/mesh_primitives.h"
#include "tests/platform/render/mesh_field.h"

namespace {

using namespace platform;

// Covers each name the kit lists, so a newly listed model is checked without an edit here.
TEST(ArtKit, EveryModelIsAWholeColouredMesh) {
    for (std::string_view name : model_names()) {
        SCOPED_TRACE(std::string(name));
        // No size is given, so the model is built at its default one.
        const Mesh m = make_model({std::string(name)});
        ASSERT_GT(m.triangle_count(), 0u);
        ASSERT_EQ(m.normals().size(), m.vertex_count());
        ASSERT_EQ(m.colors().size(), m.vertex_count());
        for (const Vec3& n : m.normals()) ASSERT_NEAR(glm::length(n), 1, 1e-3f);
        // Alpha is a marker and not opacity: paint() gives 1 and own() gives 0, as the builder
        // test below shows. A value in between would belong to neither kind.
        for (const Color& c : m.colors())
            ASSERT_TRUE(c.a == 0 || c.a == 1) << "a colour is half paint";
        EXPECT_GT(m.bounds().size().x, 0);
    }
}

TEST(ArtKit, AVehicleFillsTheAskedSize) {
    for (const char* name : {"car", "truck", "plane", "wheel"}) {
        SCOPED_TRACE(name);
        // Three different lengths, so a model with two axes swapped would fail.
        const Vec3 asked(2, 1.5f, 5);
        const Mesh m = make_model({name, asked});
        EXPECT_NEAR(m.bounds().size().x, asked.x, 1e-3f);
        EXPECT_NEAR(m.bounds().size().y, asked.y, 1e-3f);
        EXPECT_NEAR(m.bounds().size().z, asked.z, 1e-3f);
    }
}

TEST(ArtKit, ALongerRoadRepeatsItsMarksInsteadOfStretchingThem) {
    const Mesh short_road = make_model({"road", {10, 0.1f, 30}});
    const Mesh long_road = make_model({"road", {10, 0.1f, 120}});
    EXPECT_NEAR(long_road.bounds().size().z, 120, 0.01f);
    // The road is four times as long. Stretching would leave the triangle count unchanged, while
    // repeated marks multiply it; asking for more than 3 times leaves room for parts that do not
    // repeat.
    EXPECT_GT(long_road.triangle_count(), 3 * short_road.triangle_count());
}

TEST(ModelBuilder, PaintAndOwnColoursAndFacesTurnOutwards) {
    ModelBuilder b;
    b.add(make_box(Vec3(1)), Vec3(0, 2, 0), paint(0.5f), Vec3(0, 90, 0));
    // In the order given, the first three corners yield (1,0,0) x (1,0,1) = (0,-1,0), which agrees
    // with the normal asked for.
    b.quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, -1, 0}, own(1, 0, 0));
    const Mesh m = b.finish();
    ASSERT_EQ(m.colors().size(), m.vertex_count());
    // Parts keep the order in which they were added, so the first vertex belongs to the box and
    // the last to the quad.
    EXPECT_EQ(m.colors().front(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(m.colors().back(), (Color{1, 0, 0, 0}));
    // The box spans y 1.5 to 2.5 and the quad lies at 0, so the whole runs from 0 to 2.5 with its
    // centre at 1.25. The turn about y does not change the heights.
    EXPECT_NEAR(m.bounds().center.y, 1.25f, 1e-4f);
    // The quad was asked to face down: its triangles wind so that their normal does too.
    const auto& t = m.triangles();
    // Triangles are a flat list of vertex indices, three to each, so the last three entries are a
    // triangle of the quad.
    const std::size_t last = t.size() - 3;
    const Vec3 face = glm::cross(m.vertices()[t[last + 1]] - m.vertices()[t[last]],
                                 m.vertices()[t[last + 2]] - m.vertices()[t[last]]);
    EXPECT_LT(face.y, 0);
    EXPECT_LT(m.normals().back().y, -0.99f);
}

// The face normal a triangle's winding gives, not normalised.
Vec3 wound_normal(const Mesh& m, std::size_t first) {
    const auto& t = m.triangles();
    const auto& v = m.vertices();
    return glm::cross(v[t[first + 1]] - v[t[first]], v[t[first + 2]] - v[t[first]]);
}

TEST(ArtKit, EveryFaceIsWoundAndLitTheWayItFaces) {
    // Back faces are drawn too, so a face wound against its normals would show lit from the wrong
    // side wherever the renderer culls.
    for (std::string_view name : model_names()) {
        SCOPED_TRACE(std::string(name));
        const Mesh m = make_model({std::string(name)});
        const auto& t = m.triangles();
        const auto& n = m.normals();
        for (std::size_t i = 0; i + 2 < t.size(); i += 3)
            ASSERT_GT(glm::dot(wound_normal(m, i), n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0)
                << "triangle " << i / 3;
    }
}

TEST(ArtKit, WhatStandsOnTheGroundHasNoUndersideAndAMarkIsOneFaceUp) {
    // The ground hides the underside of every prop that stands on it (roads lie half sunk in it).
    for (const char* name : {"road", "runway", "tree", "building", "fence", "lamp_post", "drum",
                             "parking_bay"}) {
        SCOPED_TRACE(name);
        const Mesh m = make_model({name});
        const float ground = m.bounds().center.y - m.bounds().size().y / 2;
        const auto& t = m.triangles();
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const bool at_ground = std::abs(m.vertices()[t[i]].y - ground) < 1e-3f &&
                                   std::abs(m.vertices()[t[i + 1]].y - ground) < 1e-3f &&
                                   std::abs(m.vertices()[t[i + 2]].y - ground) < 1e-3f;
            EXPECT_FALSE(at_ground && m.normals()[t[i]].y < -0.99f) << "triangle " << i / 3;
        }
    }
    // A parking bay is eight marks (two sides, two ends, four strokes of its letter), each a
    // single quad facing up, so that it shows lit from above and only from above.
    const Mesh bay = make_model({"parking_bay"});
    EXPECT_EQ(bay.triangle_count(), 8u * 2u);
    for (std::size_t i = 0; i < bay.triangles().size(); i += 3)
        EXPECT_GT(wound_normal(bay, i).y, 0);
    for (const Vec3& n : bay.normals()) EXPECT_GT(n.y, 0.999f);
}

TEST(ArtKit, ABuildingsWallsAndWindowsFaceOutwards) {
    // Each window is only its front: a pane kept by its back would face into the wall.
    const Mesh m = make_model({"building", {10, 9, 13}});
    const auto& t = m.triangles();
    int upright = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vec3 n = m.normals()[t[i]];
        if (std::abs(n.y) > 1e-3f) continue;
        const Vec3 centre = (m.vertices()[t[i]] + m.vertices()[t[i + 1]] + m.vertices()[t[i + 2]]) / 3.0f;
        EXPECT_GT(glm::dot(n, Vec3(centre.x, 0, centre.z)), 0) << "triangle " << i / 3;
        ++upright;
    }
    EXPECT_GT(upright, 40);  // walls, the roof's edges, the door and some 40 panes
}

TEST(ModelBuilder, KeepsOnlyTheAskedSidesOfAPart) {
    struct Case {
        const char* what;
        Mesh part;
        Vec3 degrees;
        unsigned sides;
        std::size_t triangles, vertices;
    };
    const Case cases[] = {
        {"whole box", make_box(Vec3(1)), Vec3(0), kEverySide, 12, 24},
        {"box standing on the ground", make_box(Vec3(1)), Vec3(0), kEverySide & ~kBottom, 10, 20},
        {"paint mark", make_box(Vec3(1)), Vec3(0), kTop, 2, 4},
        {"turned pane", make_box(Vec3(1)), Vec3(0, 0, 90), kTop, 2, 4},
        {"open cylinder: its wall stays", make_cylinder(Vec3(1), 1), Vec3(0),
         kEverySide & ~(kTop | kBottom), 16, 16},
        {"sphere: curved, all of it stays", make_sphere(Vec3(1), 1), Vec3(0), kTop, 48, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Mesh m = ModelBuilder().add(c.part, Vec3(0), paint(), c.degrees, c.sides).finish();
        EXPECT_EQ(m.triangle_count(), c.triangles);
        EXPECT_EQ(m.vertex_count(), c.vertices);  // no vertex left behind unused
    }
    // A side is named along the part's own axes: the turned pane's top now faces sideways.
    const Mesh pane = ModelBuilder().add(make_box(Vec3(1)), Vec3(0), paint(), {0, 0, 90}, kTop).finish();
    for (const Vec3& n : pane.normals()) EXPECT_NEAR(std::abs(n.x), 1, 1e-4f);
}

TEST(MeshFilter, ScenesNameModelsAndBadOnesAreErrors) {
    std::shared_ptr<Mesh> mesh;
    render_testing::read_mesh_field(mesh, R"({"model": "sports_car", "size": [2, 1, 4.5]})");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->colors().size(), mesh->vertex_count());
    EXPECT_NEAR(mesh->bounds().size().z, 4.5f, 1e-3f);

    render_testing::expect_refusals({
        {R"({"model": "spaceship"})", "one of car, sports_car"},
        {R"({"model": "car", "size": [1, 0, 1]})", "above 0"},
        {R"({"model": "car", "colour": 1})", "unknown key \"colour\""},
        {R"({"model": 3})", "expected {\"model\""},
    });
}

TEST(Mesh, ColoursNeedOnePerVertexAndGoWithANewVertexCount) {
    Mesh m = make_box(Vec3(1));
    // A list of the wrong length is refused and the mesh stays uncoloured.
    EXPECT_FALSE(m.set_colors(std::vector<Color>(3)));
    EXPECT_TRUE(m.colors().empty());
    ASSERT_TRUE(m.set_colors(std::vector<Color>(m.vertex_count(), own(0, 1, 0))));
    const Mesh copy = m;
    EXPECT_EQ(copy.colors().size(), m.vertex_count());
    std::vector<Vec3> same = m.vertices();
    m.set_vertices(same);  // a dent keeps the paint
    EXPECT_EQ(m.colors().size(), m.vertex_count());
    // One vertex fewer leaves the colours without a match, so they are dropped and not cut to fit.
    same.pop_back();
    m.set_vertices(same);
    EXPECT_TRUE(m.colors().empty());
}

}  // namespace
