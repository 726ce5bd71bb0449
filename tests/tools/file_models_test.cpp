// The props the project ships as glTF files: each committed file under assets/models/ is byte for
// byte what the model tool writes today, it loads back as the very mesh it was built from (the
// frame's mirror and winding undone), the writer refuses what a file cannot hold and never leaves
// a half-written file, and the levels stand each prop beside a bay, clear of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/physics/box_collider.h"
#include "platform/render/art_kit/model_builder.h"
#include "platform/render/glb_model.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_primitives.h"
#include "tests/support/json_scene_world.h"
#include "tests/support/scratch_dir.h"
#include "tools/models/glb_writer.h"
#include "tools/models/models.h"

namespace {

namespace fs = std::filesystem;

const fs::path kModels = fs::path(TOLVANEER_ASSET_DIR) / "models";

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FileModels, CommittedFilesAreWhatTheToolWritesToday) {
    ASSERT_FALSE(tools::file_models().empty());
    for (const tools::FileModel& model : tools::file_models()) {
        SCOPED_TRACE(std::string(model.name));
        const fs::path file = kModels / (std::string(model.name) + ".glb");
        ASSERT_TRUE(fs::exists(file)) << "run scripts/write-models";
        const std::string committed = bytes_of(file);
        EXPECT_TRUE(committed == tools::glb_bytes(model.build(), model.name))
            << file << " is stale: run scripts/write-models and commit it";
        EXPECT_LT(committed.size(), 64u * 1024) << "a prop stays small";
    }
}

TEST(FileModels, EachFileLoadsBackAsTheMeshItWasBuiltFrom) {
    for (const tools::FileModel& model : tools::file_models()) {
        SCOPED_TRACE(std::string(model.name));
        const platform::Mesh built = model.build();
        const platform::Mesh loaded =
            platform::load_glb(kModels / (std::string(model.name) + ".glb"));
        ASSERT_EQ(loaded.vertex_count(), built.vertex_count());
        // Same corners, same triangles in the same winding: the mirror is undone exactly.
        EXPECT_EQ(loaded.vertices(), built.vertices());
        EXPECT_EQ(loaded.triangles(), built.triangles());
        ASSERT_EQ(loaded.colors().size(), built.vertex_count());
        for (std::size_t i = 0; i < built.vertex_count(); ++i) {
            EXPECT_NEAR(glm::dot(loaded.normals()[i], built.normals()[i]), 1, 1e-5f) << i;
            const platform::Color a = loaded.colors()[i], b = built.colors()[i];
            EXPECT_NEAR(a.r, b.r, 0.5f / 255) << i;
            EXPECT_NEAR(a.g, b.g, 0.5f / 255) << i;
            EXPECT_NEAR(a.b, b.b, 0.5f / 255) << i;
            EXPECT_EQ(a.a, 0) << "vertex " << i << " keeps its own colour";
        }
    }
}

TEST(FileModels, TheWaterTowerStandsOnTheGroundAndReachesOverTheRoofs) {
    const platform::Bounds bounds = tools::water_tower().bounds();
    EXPECT_FLOAT_EQ(bounds.min().y, 0);
    EXPECT_GT(bounds.max().y, 17) << "over the tallest house of the high street";
    EXPECT_NEAR(bounds.max().x, -bounds.min().x, 1e-5f) << "centred on its legs";
}

TEST(FileModels, TheWriterRefusesWhatAFileCannotHoldAndLeavesTheOldFile) {
    const platform::Mesh painted =
        platform::ModelBuilder()
            .add(platform::make_box({1, 1, 1}), {0, 0, 0}, platform::paint())
            .finish();
    platform::Mesh bare = platform::make_box({1, 1, 1});  // no colours at all
    const struct {
        const platform::Mesh& mesh;
        const char* says;
    } cases[] = {
        {platform::Mesh(), "no triangles"}, {bare, "no vertex colours"}, {painted, "paint"}};
    for (const auto& c : cases) {
        try {
            tools::glb_bytes(c.mesh, "bad");
            ADD_FAILURE() << c.says << ": written";
        } catch (const tools::GlbError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }

    // A write that cannot finish leaves the file it would replace as it was.
    testing_support::ScratchDir scratch;
    const fs::path file = scratch.path() / "tower.glb";
    std::ofstream(file) << "old";
    fs::create_directories(scratch.path() / "tower.glb.part");  // where the new bytes would go
    EXPECT_THROW(tools::write_glb(tools::water_tower(), "tower", file), tools::GlbError);
    EXPECT_EQ(bytes_of(file), "old");
    fs::remove(scratch.path() / "tower.glb.part");
    tools::write_glb(tools::water_tower(), "tower", file);
    EXPECT_EQ(bytes_of(file), tools::glb_bytes(tools::water_tower(), "tower"));
    EXPECT_FALSE(fs::exists(scratch.path() / "tower.glb.part"));
}

// Each prop where a level places it: the file's mesh, a collider, and clear of the bay it stands
// beside so it never blocks a parking.
TEST(FileModels, LevelsPlaceThePropsWithCollidersBesideTheirBays) {
    const struct {
        const char* scene;
        const char* prop;
        platform::Mesh (*model)();
        const char* bay;
    } cases[] = {{"5", "WaterTower", tools::water_tower, "ParkingZone"},
                 {"2", "FuelPump", tools::fuel_pump, "TruckTarget"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("level ") + c.scene + " " + c.prop);
        testing_support::JsonSceneWorld world{TOLVANEER_ASSET_DIR};
        world.load_scene(c.scene);
        world.step();
        EXPECT_TRUE(world.log().lines(platform::LogLevel::Error).empty());
        platform::GameObject* prop = world.find(c.prop);
        ASSERT_TRUE(prop);
        const auto* filter = prop->get_component<platform::MeshFilter>();
        ASSERT_TRUE(filter && filter->shared_mesh);
        EXPECT_EQ(filter->shared_mesh->vertices(), c.model().vertices());
        EXPECT_TRUE(prop->get_component<platform::BoxCollider>()) << "a vehicle can hit it";

        platform::GameObject* bay = world.find(c.bay);
        ASSERT_TRUE(bay && bay->get_component<platform::BoxCollider>());
        const platform::Vec3 half = bay->get_component<platform::BoxCollider>()->size / 2.0f;
        const platform::Vec3 centre = bay->transform().position();
        for (const platform::Vec3& v : filter->shared_mesh->vertices()) {
            const platform::Vec3 p = prop->transform().transform_point(v);
            EXPECT_FALSE(std::abs(p.x - centre.x) < half.x && std::abs(p.z - centre.z) < half.z)
                << "the prop reaches into the bay at " << p.x << ", " << p.z;
            if (HasFailure()) break;
        }
    }
}

}  // namespace
