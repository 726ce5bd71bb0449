// Every level and mission type the menu offers is a scene of the build list: each LoadLevel(n)
// bound in the menu scene or a prefab it places loads scene "n", and each SelectLevelType(name)
// chooses the scene of that name. A button past the list would load nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

json read_asset(const std::string& file) {
    std::ifstream in(std::string(TOLVANEER_ASSET_DIR) + "/" + file);
    return json::parse(in);
}

// The scene each bound choice names, from the file and the prefabs it places, with where it is.
void collect(const json& j, std::vector<std::string>& scenes, std::set<std::string>& seen) {
    if (j.is_object()) {
        if (const auto prefab = j.find("prefab"); prefab != j.end() && prefab->is_string()) {
            const std::string file = "prefabs/" + prefab->get<std::string>() + ".json";
            if (seen.insert(file).second) collect(read_asset(file), scenes, seen);
        }
        const auto call = j.find("call");
        const auto args = j.find("args");
        if (call != j.end() && args != j.end() && args->is_array() && args->size() == 1) {
            if (*call == "LoadLevel") scenes.push_back(std::to_string((*args)[0].get<int>()));
            if (*call == "SelectLevelType") scenes.push_back((*args)[0].get<std::string>());
        }
    }
    if (j.is_object() || j.is_array())
        for (const auto& e : j) collect(e, scenes, seen);
}

TEST(MenuChoices, EveryLevelAndMissionTypeIsASceneOfTheBuildList) {
    const json build = read_asset("scenes/build.json")["scenes"];
    const std::set<std::string> listed(build.begin(), build.end());
    std::vector<std::string> chosen;
    std::set<std::string> seen;
    collect(read_asset("scenes/NewMainMenu.json"), chosen, seen);
    ASSERT_FALSE(chosen.empty());
    for (const std::string& scene : chosen)
        EXPECT_TRUE(listed.count(scene)) << "the menu offers \"" << scene << "\"";
    // Every numbered level of the list has its button.
    for (const std::string& scene : listed) {
        if (scene.empty() || !std::isdigit(static_cast<unsigned char>(scene[0]))) continue;
        EXPECT_NE(std::find(chosen.begin(), chosen.end(), scene), chosen.end())
            << "no button for level " << scene;
    }
}

}  // namespace
