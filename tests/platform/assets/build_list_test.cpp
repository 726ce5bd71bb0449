#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/asset_tables.h"
#include "platform/assets/json_scene_source.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_world.h"

namespace {

using testing_support::TestWorld;

TEST(BuildList, TheGamesBuildListAndLayerNamesLoad) {
    TestWorld world({.asset_dir = TOLVANEER_ASSET_DIR});
    std::string error;
    ASSERT_TRUE(platform::load_build_list(world, error)) << error;
    // Stops the test here if the list is too short, because entries 1 and 2 are read next.
    ASSERT_GE(world.build_list().size(), 3u);
    EXPECT_EQ(world.build_list()[1], "NewMainMenu");
    EXPECT_EQ(world.build_list()[2], "1");
    ASSERT_TRUE(platform::load_layer_names(world, error)) << error;
    // An unknown name gives -1, so any number from 0 up means that the name was defined.
    for (const char* name : {"Radar", "Invisible", "Player", "Enemy"}) EXPECT_GE(world.layers().name_to_layer(name), 0) << name;
    EXPECT_EQ(world.layers().name_to_layer("DeadEnemy"), 19);
    // Layer 4 belongs to the engine and has to keep its name when the game's names are loaded.
    EXPECT_EQ(world.layers().name_to_layer("Water"), 4);
}

TEST(BuildList, ScenesLoadByTheirIndexInTheList) {
    TestWorld world({.asset_dir = TOLVANEER_TEST_DIR "/assets"});
    std::string error;
    ASSERT_TRUE(platform::load_build_list(world, error)) << error;
    // The list turns index 1 into a scene name and the source turns that name into objects, so
    // both are set before the load.
    world.set_scene_source(&world.system<platform::JsonSceneSource>());
    world.load_scene(1);
    world.step();
    EXPECT_EQ(world.active_scene_name(), "replacement");
    EXPECT_EQ(world.active_scene_index(), 1);
}

struct BrokenTable {
    const char* file;
    const char* text;
    const char* message;
    friend void PrintTo(const BrokenTable& c, std::ostream* os) { *os << c.file << " " << c.text; }
};

// A fresh asset folder per case.
class BuildListBrokenTest : public ::testing::TestWithParam<BrokenTable> {
protected:
    BuildListBrokenTest() { std::filesystem::create_directories(dir_ / "scenes"); }
    const testing_support::ScratchDir scratch_;
    const std::filesystem::path dir_ = scratch_.path();
};

TEST_P(BuildListBrokenTest, ChangesNothingAndNamesTheFault) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a loader reads it.
    std::ofstream(dir_ / GetParam().file) << GetParam().text;
    TestWorld world({.asset_dir = dir_});
    world.set_build_list({"Before"});
    world.layers().define(8, "Before");
    std::string error;
    const bool ok = std::string(GetParam().file) == "layers.json" ? platform::load_layer_names(world, error)
                                                                  : platform::load_build_list(world, error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, GetParam().message);
    EXPECT_EQ(world.build_list(), (std::vector<std::string>{"Before"}));
    EXPECT_EQ(world.layers().name_to_layer("Before"), 8);
    // Many of the layer rows hold a valid \"10\": \"Radar\" next to the fault. Finding no Radar
    // afterwards shows that the good part of a broken table is not applied either.
    EXPECT_EQ(world.layers().name_to_layer("Radar"), -1);
}

// Positions in the messages count from 0: in [\"1\", \"2\", \"1\"] the repeated name is scene 2. A
// collision pair has no direction, so [\"UI\", \"Radar\"] repeats [\"Radar\", \"UI\"].
INSTANTIATE_TEST_SUITE_P(
    BuildListBroken, BuildListBrokenTest,
    ::testing::Values(
        BrokenTable{"scenes/build.json", R"({"scenes": ["Splash", "NewMainMenu",]})",
                    "assets: [scenes/build.json] bad JSON at line 1, column 37: syntax error while parsing value - "
                    "unexpected ']'; expected '[', '{', or a literal"},
        BrokenTable{"scenes/build.json", R"({"scenes": []})",
                    "assets: [scenes/build.json] expected {\"scenes\": [\"Splash\", \"NewMainMenu\", ...]}"},
        BrokenTable{"scenes/build.json", R"({"scenes": ["Splash", 1]})",
                    "assets: [scenes/build.json] scene 1: expected a scene name"},
        BrokenTable{"scenes/build.json", R"({"scenes": ["Splash", "../../etc/passwd"]})",
                    "assets: [scenes/build.json] scene 1: expected a scene name"},
        BrokenTable{"scenes/build.json", R"({"scenes": ["1", "2", "1"]})",
                    "assets: [scenes/build.json] scene 2: \"1\" is listed twice"},
        BrokenTable{"layers.json", R"({"layers": {"10": "Radar", "32": "Far"}})",
                    "assets: [layers.json] layer \"32\": expected a number from 0 to 31"},
        BrokenTable{"layers.json", R"({"layers": {"10": "Radar", "4": "Lava"}})",
                    "assets: [layers.json] layer 4 is the engine's \"Water\""},
        BrokenTable{"layers.json", R"({"layers": {"10": "Radar", "11": "Radar"}})",
                    "assets: [layers.json] layer 11: \"Radar\" already names layer 10"},
        BrokenTable{"layers.json", R"({"layers": {"10": "Radar", "12": ""}})",
                    "assets: [layers.json] layer 12: expected a layer name"},
        BrokenTable{"layers.json", R"({"names": {}})", "assets: [layers.json] expected {\"layers\": {\"8\": \"Name\", ...}}"},
        BrokenTable{"layers.json", R"({"layers": {"10": "Radar"}, "ignoreCollisions": [["Radar", "Lava"]]})",
                    "assets: [layers.json] ignoreCollisions 0: no layer is named \"Lava\""},
        BrokenTable{"layers.json", R"({"layers": {"10": "Radar"}, "ignoreCollisions": [["Radar"]]})",
                    "assets: [layers.json] ignoreCollisions 0: expected [\"A\", \"B\"], two layer names"},
        BrokenTable{"layers.json", R"({"layers": {"10": "Radar"}, "ignoreCollisions": [["Radar", "UI"], ["UI", "Radar"]]})",
                    "assets: [layers.json] ignoreCollisions 1: the pair is listed twice"},
        BrokenTable{"layers.json", R"({"layers": {"10": "Radar"}, "ignoreCollisions": {"Radar": "UI"}})",
                    "assets: [layers.json] \"ignoreCollisions\": expected a list of [\"A\", \"B\"] layer pairs"}));

}  // namespace
