#include "platform/assets/asset_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/named_case.h"

namespace {

namespace fs = std::filesystem;

struct Case : testing_support::NamedCase {
    const char* file;
    const char* text;
    const char* canonical;
};

class AssetFormatTest : public ::testing::TestWithParam<Case> {};

TEST_P(AssetFormatTest, WritesTheCanonicalFormAndLeavesItAsItIs) {
    std::string out, again, error;
    ASSERT_TRUE(platform::format_asset(GetParam().file, GetParam().text, out, error)) << error;
    EXPECT_EQ(out, GetParam().canonical);
    // Formatting has to settle after one pass. If a second pass still changed something, a file
    // rewritten by the formatter would fail the check on asset files at the end.
    ASSERT_TRUE(platform::format_asset(GetParam().file, out, again, error)) << error;
    EXPECT_EQ(again, out);
}

// In the first case the name goes because it equals the id, and the light loses its whole
// \"fields\" key because intensity 1.0 is its default. Alignment 4 becomes \"MiddleCenter\", but 7
// has no name in its enumeration and stays a number. Overrides keep a fontSize of 14 although that
// is the default, since dropping it would let the prefab's value through. In plain tables 1e2
// becomes 100 and -0.0 becomes 0. Short values stay on one line and longer ones are broken up.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetFormatTest,
    ::testing::Values(
        Case{
            "defaults of a plain object and its components are left out", "scenes/a.json",
            R"({"objects": [{"id": "a", "name": "a", "tag": "Untagged", "layer": "Default", "active": true,
                 "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
                 "components": [{"type": "Text", "enabled": true, "fields": {"fontSize": 14, "text": "Hi",
                 "alignment": "UpperLeft"}}, {"type": "Light", "fields": {"intensity": 1.0}}], "children": []}]})",
            "{\"objects\": [{\"id\": \"a\", \"components\": [{\"type\": \"Text\", \"fields\": "
            "{\"text\": \"Hi\"}}, "
            "{\"type\": \"Light\"}]}]}\n"},
        Case{
            "keys and fields come in one order, enumerations by name, unknown ones after",
            "prefabs/ui/b.json",
            R"({"objects": [{"components": [{"fields": {"zzz": 1, "alignment": 4, "text": "x"}, "type": "Text"}],
                 "name": "L", "transform": {"scale": [2, 2, 2], "position": [0, 1, 0]}}]})",
            "{\n"
            "  \"objects\": [\n"
            "    {\n"
            "      \"name\": \"L\",\n"
            "      \"transform\": {\"position\": [0, 1, 0], \"scale\": [2, 2, 2]},\n"
            "      \"components\": [{\"type\": \"Text\", \"fields\": {\"text\": \"x\", "
            "\"alignment\": \"MiddleCenter\", "
            "\"zzz\": 1}}]\n"
            "    }\n"
            "  ]\n"
            "}\n"},
        Case{
            "a number the enumeration does not have stays for the loader to refuse",
            "scenes/c.json",
            R"({"objects": [{"components": [{"type": "VehicleCollision", "fields": {"mycar": 7}}]}]})",
            "{\"objects\": [{\"components\": [{\"type\": \"VehicleCollision\", \"fields\": "
            "{\"mycar\": 7}}]}]}\n"},
        Case{"an instance and its overrides keep values equal to defaults, which replace the "
             "prefab's",
             "scenes/d.json",
             R"({"objects": [{"prefab": "hud", "id": "h", "active": true, "name": "GameObject",
                 "transform": {"position": [0, 0, 0]},
                 "overrides": {"t": {"fields": {"Text": {"fontSize": 14, "alignment": 0}}, "active": true}}}]})",
             "{\n"
             "  \"objects\": [\n"
             "    {\n"
             "      \"id\": \"h\",\n"
             "      \"prefab\": \"hud\",\n"
             "      \"name\": \"GameObject\",\n"
             "      \"active\": true,\n"
             "      \"transform\": {\"position\": [0, 0, 0]},\n"
             "      \"overrides\": {\"t\": {\"active\": true, \"fields\": {\"Text\": "
             "{\"fontSize\": 14, \"alignment\": "
             "\"UpperLeft\"}}}}\n"
             "    }\n"
             "  ]\n"
             "}\n"},
        Case{
            "references are kept and so is a name that differs from the id", "scenes/e.json",
            R"({"objects": [{"id": "cam", "name": "Main Camera", "components": [{"type": "CarChaseCamera",
                 "fields": {"target": "#car"}}]}]})",
            "{\n"
            "  \"objects\": [\n"
            "    {\"id\": \"cam\", \"name\": \"Main Camera\", \"components\": [{\"type\": "
            "\"CarChaseCamera\", \"fields\": "
            "{\"target\": \"#car\"}}]}\n"
            "  ]\n"
            "}\n"},
        Case{
            "other tables are only laid out: numbers in their shortest form, long values one "
            "member a line",
            "layers.json",
            R"({"b": [1.0, 0.50, 1e2, -0.0, 2.5e-7], "a": {"long": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                 "longer": "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"}, "c": []})",
            "{\n"
            "  \"b\": [1, 0.5, 100, 0, 2.5e-07],\n"
            "  \"a\": {\n"
            "    \"long\": \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\",\n"
            "    \"longer\": "
            "\"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\"\n"
            "  },\n"
            "  \"c\": []\n"
            "}\n"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(AssetFormat, TextTheLoaderRefusesIsLeftWithTheLoadersMessage) {
    std::string out, error;
    // The comma after \"a\" promises another key, so the parser stops at the closing brace, which
    // is the 25th character.
    EXPECT_FALSE(
        platform::format_asset("scenes/x.json", R"({"objects": [{"id": "a",}]})", out, error));
    EXPECT_EQ(error,
              "assets: [scenes/x.json] bad JSON at line 1, column 25: syntax error while parsing "
              "object key "
              "- unexpected '}'; expected string literal");
}

// The game's assets and every asset folder of the tests, except the fixtures of unreadable text.
TEST(AssetFormat, EveryAssetFileIsInTheCanonicalForm) {
    // The game's folder is named outright, while those of the tests are found by walking the tree,
    // so a new folder called \"assets\" is covered without a change here.
    std::vector<fs::path> folders{TOLVANEER_ASSET_DIR};
    for (const auto& entry : fs::recursive_directory_iterator(TOLVANEER_TEST_DIR))
        if (entry.is_directory() && entry.path().filename() == "assets")
            folders.push_back(entry.path());
    std::vector<std::string> unformatted;
    for (const fs::path& folder : folders)
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            // Binary mode keeps line endings as they are on disk, so a file that differs only in
            // them is still reported.
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            std::string out, error;
            // The path is made relative to the asset folder, with forward slashes, so that it
            // reads like \"scenes/a.json\". An absolute path would not begin with the \"scenes\"
            // or \"prefabs\" part that the treatment depends on.
            const std::string file = fs::relative(entry.path(), folder).generic_string();
            // The result is compared only if formatting succeeded; text that was refused has no
            // canonical form to compare with.
            if (platform::format_asset(file, text.str(), out, error) && out != text.str())
                unformatted.push_back(entry.path().string());
        }
    // Comparing the whole list makes a failure print the path of each file to rewrite, not just
    // the first.
    EXPECT_EQ(unformatted, std::vector<std::string>{}) << "rewrite them with scripts/format-assets";
}

}  // namespace
