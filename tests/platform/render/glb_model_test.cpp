// Models from glTF binary files: a small model written here by the glTF library itself loads
// into the engine's frame with its nodes, colours and winding; a broken file is refused with a
// message that names it, and the scene that uses it loads nothing.
#include "platform/render/glb_model.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <fstream>

#include "platform/field_traits.h"
#include "platform/game_object.h"
#include "platform/render/mesh_filter.h"
#include "tests/support/json_scene_world.h"
#include "tests/support/scratch_dir.h"
#include "tools/models/gltf_views.h"

namespace {

namespace fs = std::filesystem;
using platform::Vec3;

// A wedge-free test piece: one square of two triangles facing +y (counter-clockwise seen from
// above, as glTF's fronts wind), lifted 2 m by its node and set 1 m along +x.
struct Square {
    // Four corners of a 1 × 1 square at y = 0, three floats each: 0 is (0,0,0), 1 is (1,0,1), 2 is
    // (1,0,0), 3 is (0,0,1). The order matters, since a test compares vertex 1 by its position.
    std::vector<float> positions{0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 1};
    std::vector<float> normals{0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    // Triangles 0-1-2 and 0-3-1 share the diagonal from corner 0 to corner 1. For the first,
    // cross((1,0,1), (1,0,0)) = (0,1,0), so it faces up in the file's own frame.
    std::vector<uint16_t> indices{0, 1, 2, 0, 3, 1};
    std::vector<double> colour{0.2, 0.4, 0.6, 1};

    tinygltf::Model model() const {
        using tools::add_accessor;
        using tools::add_view;
        tinygltf::Model m;
        m.buffers.emplace_back();
        const int p =
            add_accessor(m, add_view(m, positions.data(), positions.size() * 4),
                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, positions.size() / 3);
        const int n =
            add_accessor(m, add_view(m, normals.data(), normals.size() * 4),
                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, normals.size() / 3);
        const int i = add_accessor(m, add_view(m, indices.data(), indices.size() * 2),
                                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                                   indices.size());
        tinygltf::Material material;
        material.pbrMetallicRoughness.baseColorFactor = colour;
        m.materials.push_back(material);
        tinygltf::Primitive primitive;
        primitive.attributes = {{"POSITION", p}, {"NORMAL", n}};
        primitive.indices = i;
        primitive.material = 0;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        tinygltf::Mesh mesh;
        mesh.primitives.push_back(primitive);
        m.meshes.push_back(mesh);
        tinygltf::Node node;
        node.mesh = 0;
        node.translation = {1, 2, 0};
        m.nodes.push_back(node);
        tinygltf::Scene scene;
        scene.nodes = {0};
        m.scenes.push_back(scene);
        m.defaultScene = 0;
        m.asset.version = "2.0";
        return m;
    }
};

class GlbModel : public ::testing::Test {
protected:
    const testing_support::ScratchDir scratch;
    const fs::path dir = scratch.path();

    GlbModel() { fs::create_directories(dir / "models"); }

    fs::path write(const std::string& name, const tinygltf::Model& m) {
        const fs::path file = dir / "models" / name;
        tinygltf::TinyGLTF writer;
        // The flags embed images and buffers, leave out pretty printing and choose the binary
        // form. EXPECT does not stop the test, so the path is returned even when the write failed.
        EXPECT_TRUE(writer.WriteGltfSceneToFile(&m, file.string(), true, true, false, true));
        return file;
    }
    fs::path write_bytes(const std::string& name, const std::string& bytes) {
        const fs::path file = dir / "models" / name;
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of this
        // statement, before a test opens the file.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::string bytes_of(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(GlbModel, LoadsPlacedMirroredIntoTheEnginesFrameWithItsOwnColour) {
    const platform::Mesh mesh = platform::load_glb(write("square.glb", Square().model()));
    ASSERT_EQ(mesh.vertex_count(), 4u);
    ASSERT_EQ(mesh.triangle_count(), 2u);
    // The node's lift and shift; x mirrored, so the square spans x from −2 to −1.
    EXPECT_EQ(mesh.vertices()[1], Vec3(-2, 2, 1));
    // The corners span x from 0 to 1, the node adds 1, and the mirror turns 1 to 2 into −2 to −1,
    // which swaps the ends. The square has no thickness, so y is 2 in both corners.
    EXPECT_EQ(mesh.bounds().min(), Vec3(-2, 2, 0));
    EXPECT_EQ(mesh.bounds().max(), Vec3(-1, 2, 1));
    // Fronts face up, wound as the engine's are: cross(b − a, c − a) points out of the surface.
    for (std::size_t t = 0; t < 2; ++t) {
        const auto& v = mesh.vertices();
        const auto& i = mesh.triangles();
        // Mirroring one axis reverses the sense in which a triangle turns. With the positions
        // mirrored and the index order left as in the file, this product would point down.
        const Vec3 out = glm::cross(v[i[t * 3 + 1]] - v[i[t * 3]], v[i[t * 3 + 2]] - v[i[t * 3]]);
        EXPECT_GT(out.y, 0) << "triangle " << t;
        EXPECT_EQ(mesh.normals()[i[t * 3]], Vec3(0, 1, 0));
    }
    // The material's colour, kept rather than painted.
    ASSERT_EQ(mesh.colors().size(), 4u);
    EXPECT_NEAR(mesh.colors()[0].g, 0.4f, 1e-6f);
    // The material's alpha is 1 in the file, so this 0 is not copied from it.
    EXPECT_EQ(mesh.colors()[0].a, 0);
}

TEST_F(GlbModel, ABrokenFileIsRefusedWithItsNameAndWhatIsWrong) {
    const fs::path good = write("good.glb", Square().model());
    const std::string bytes = bytes_of(good);
    Square far_index;
    // The second corner of the second triangle now asks for vertex 99 of a square that has 4.
    far_index.indices[4] = 99;
    Square white;
    white.colour = {1, 1, 1, 1};
    tinygltf::Model no_scene = Square().model();
    no_scene.scenes.clear();
    // −1 is the glTF library's value for no default scene; a 0 would still point into the emptied
    // list.
    no_scene.defaultScene = -1;
    tinygltf::Model short_view = Square().model();
    // 400 positions need 4800 bytes, while their view covers 48 and the whole buffer has 108.
    short_view.accessors[0].count = 400;  // more positions than its buffer holds
    struct Case {
        fs::path file;
        const char* says;
    } cases[] = {
        {dir / "models/missing.glb", "no such file"},
        {write_bytes("text.glb", "this is not a model"), "glTF"},
        {write_bytes("cut.glb", bytes.substr(0, bytes.size() / 2)), ""},
        {write("far_index.glb", far_index.model()), "an index names no vertex"},
        {write("no_scene.glb", no_scene), "it has no scene"},
        {write("short.glb", short_view), "past the end of its buffer"},
    };
    for (const Case& c : cases) {
        // A load that returns reaches ADD_FAILURE, which does not end the test, so the remaining
        // cases still run. Only a FieldError is caught here; another exception type would fail the
        // test.
        try {
            platform::load_glb(c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const platform::FieldError& e) {
            EXPECT_TRUE(e.message.starts_with(c.file.string() + ": ")) << e.message;
            EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
        }
    }
    // A white material is no colour of its own: the renderer's paint shows.
    EXPECT_TRUE(platform::load_glb(write("white.glb", white.model())).colors().empty());
}

TEST_F(GlbModel, AScenePlacesAModelFileAndABrokenOneLoadsNothing) {
    write("square.glb", Square().model());
    write_bytes("broken.glb", "glTF but not really");
    fs::create_directories(dir / "scenes");
    // Writes a scene of one object whose MeshFilter names the model file, relative to the folder
    // the world is given.
    const auto scene = [&](const std::string& name, const std::string& file) {
        std::ofstream(dir / "scenes" / (name + ".json"))
            << R"({"objects": [{"id": "prop", "name": "Prop", "components": [{"type": "MeshFilter", "fields": {"mesh": {"file": ")"
            << file << R"("}}}]}]})";
    };
    scene("good", "models/square.glb");
    scene("broken", "models/broken.glb");
    scene("outside", "../square.glb");
    testing_support::JsonSceneWorld world(dir);
    world.load_scene("good");
    world.step();
    ASSERT_TRUE(world.find("Prop"));
    EXPECT_EQ(
        world.find("Prop")->get_component<platform::MeshFilter>()->shared_mesh->vertex_count(), 4u);

    for (const char* bad : {"broken", "outside"}) {
        // The world is kept for both bad scenes, so an error left from the first would spoil the
        // count of one for the second.
        world.log().clear();
        world.load_scene(bad);
        world.step();
        // A refused scene does not replace the one already running.
        EXPECT_EQ(world.active_scene_name(), "good") << bad;
        const auto errors = world.log().lines(platform::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << bad;
        EXPECT_NE(errors[0].find("object \"prop\" component \"MeshFilter\" field \"mesh\""),
                  std::string::npos)
            << errors[0];
        // The two files are refused for different reasons: one lies in the right place but fails
        // to load, the other has a path that climbs out of the asset folder.
        EXPECT_NE(errors[0].find(std::string(bad) == "broken" ? "cannot load models/broken.glb: "
                                                              : "a .glb file under assets/"),
                  std::string::npos)
            << errors[0];
    }
}

}  // namespace
