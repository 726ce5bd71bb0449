// Every level and mission type the menu offers is a scene of the build list: each LoadLevel(n)
// bound in the menu scene or a prefab it places loads scene "n", and each SelectLevelType(name)
// chooses the scene of that name. A button past the list would load nothing. A mission type is a
// stunt scene, which drives the vehicle shown in the showroom: it lists the showroom's vehicles,
// the same ones in the same order.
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
void collect(const json& j, std::vector<std::string>& scenes, std::set<std::string>& seen,
             std::vector<std::string>* stunts = nullptr) {
    if (j.is_object()) {
        if (const auto prefab = j.find("prefab"); prefab != j.end() && prefab->is_string()) {
            const std::string file = "prefabs/" + prefab->get<std::string>() + ".json";
            if (seen.insert(file).second) collect(read_asset(file), scenes, seen, stunts);
        }
        const auto call = j.find("call");
        const auto args = j.find("args");
        if (call != j.end() && args != j.end() && args->is_array() && args->size() == 1) {
            if (*call == "LoadLevel") scenes.push_back(std::to_string((*args)[0].get<int>()));
            if (*call == "SelectLevelType") {
                scenes.push_back((*args)[0].get<std::string>());
                if (stunts) stunts->push_back(scenes.back());
            }
        }
    }
    if (j.is_object() || j.is_array())
        for (const auto& e : j) collect(e, scenes, seen, stunts);
}

// The object of that id ("#id") anywhere in a file.
const json* find_id(const json& j, const std::string& ref) {
    if (j.is_object() && j.value("id", "") == ref.substr(1)) return &j;
    if (j.is_object() || j.is_array())
        for (const auto& e : j)
            if (const json* found = find_id(e, ref)) return found;
    return nullptr;
}

// The fields of the first component of that type in a file.
json fields_of(const json& j, const std::string& type) {
    if (j.is_object() && j.value("type", "") == type) return j.value("fields", json::object());
    if (j.is_object() || j.is_array())
        for (const auto& e : j)
            if (json f = fields_of(e, type); !f.empty()) return f;
    return json::object();
}

// The shared vehicle prefab an object wears, itself or as its child.
std::string vehicle_prefab(const json* o) {
    if (!o) return "no object";
    if (o->contains("prefab")) return (*o)["prefab"];
    for (const auto& c : o->value("children", json::array()))
        if (c.contains("prefab")) return c["prefab"];
    return "no prefab";
}

TEST(MenuChoices, EveryLevelAndMissionTypeIsASceneOfTheBuildList) {
    const json build = read_asset("scenes/build.json")["scenes"];
    const std::set<std::string> listed(build.begin(), build.end());
    std::vector<std::string> chosen, stunts;
    std::set<std::string> seen;
    collect(read_asset("scenes/NewMainMenu.json"), chosen, seen, &stunts);
    ASSERT_FALSE(chosen.empty());
    for (const std::string& scene : chosen)
        EXPECT_TRUE(listed.count(scene)) << "the menu offers \"" << scene << "\"";
    // Every numbered level of the list has its button.
    for (const std::string& scene : listed) {
        if (scene.empty() || !std::isdigit(static_cast<unsigned char>(scene[0]))) continue;
        EXPECT_NE(std::find(chosen.begin(), chosen.end(), scene), chosen.end())
            << "no button for level " << scene;
    }
    EXPECT_GE(stunts.size(), 2u) << "the mission-type panel offers fewer than two stunt scenes";

    const json showroom = read_asset("prefabs/menu/showroom.json");
    std::vector<std::string> showroom_order;
    const json showroom_fields = fields_of(showroom, "swipejhaz");
    for (const auto& ref : showroom_fields.value("cars", json::array()))
        showroom_order.push_back(vehicle_prefab(find_id(showroom, ref)));
    ASSERT_EQ(showroom_order.size(), 7u);
    for (const std::string& scene : stunts) {
        SCOPED_TRACE("stunt scene " + scene);
        if (!listed.count(scene)) continue;
        const json file = read_asset("scenes/" + scene + ".json");
        const json manager = fields_of(file, "GameManagerScript");
        EXPECT_EQ(manager.value("Ltype", ""), "Stunt");
        std::vector<std::string> order;
        for (const auto& ref : manager.value("Vehicles", json::array()))
            order.push_back(vehicle_prefab(find_id(file, ref)));
        EXPECT_EQ(order, showroom_order);
    }
}

}  // namespace
