// Every operation a game component offers to scenes is reached in the authored game: a scene or
// prefab binds it, or the game's code calls it. The few that nothing reaches yet are listed below,
// each with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/type_info.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSource = fs::path(TOLVANEER_TEST_DIR).parent_path();
// The game's components; the engine's own types offer general operations for scenes to use as
// they need.
constexpr const char* kGameFolders[] = {"core", "vehicles", "flight",   "pedestrians",
                                        "menu", "shell",    "services", "ui"};
// Where code may call an operation: the game, and the frontends that drive it.
constexpr const char* kCallerFolders[] = {"core",  "vehicles", "flight", "pedestrians", "menu",
                                          "shell", "services", "ui",     "app",         "desktop"};

// "Type.Operation" of what nothing in the authored game reaches yet, and why.
const std::map<std::string, std::string> kNotReached = {
    {"AdsManager.HIDE_ALL_ADS",
     "offered to the ad service's users; no part of the game hides every ad"},
    {"ConsentScript.ShowConsentDialog",
     "the splash asks by itself; the menu's consent switch changes the answer"},
    {"HealthScript.UpdateHealth", "a repair pickup: no level places one yet"},
    {"HealthScript.reSpawnPlayerCar", "a respawn control: no level offers one yet"},
    {"MMController.Star_Rate_Work",
     "the stars live in the rate-us prompt, kept across scene loads, which a menu scene's "
     "controller cannot "
     "reach after its first load; the prompt's stars call Rating.Star_Rate_Work"},
    {"MainMenuController.BackToMM",
     "the menu's second controller: MMController's like-named buttons run instead"},
    {"MainMenuController.LoadLevel",
     "the menu's second controller: MMController's like-named buttons run instead"},
    {"MainMenuController.MMAnimation",
     "the menu's second controller: MMController's like-named buttons run instead"},
    {"MainMenuController.More",
     "the menu's second controller: MMController's like-named buttons run instead"},
    {"MainMenuController.PlayButton",
     "the menu's second controller: MMController's like-named buttons run instead"},
    {"swipejhaz.SelectCar",
     "a row of vehicle thumbnails: the showroom is browsed by swipe and arrows"},
};

std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> files_under(const char* folder,
                                  std::initializer_list<const char*> extensions) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(kSource / folder))
        for (const char* ext : extensions)
            if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    return out;
}

// Type names described in the game's folders.
std::set<std::string> game_types() {
    std::set<std::string> out;
    const std::regex describe(R"re(TOLVANEER_DESCRIBE\(\w+,\s*"(\w+)"\))re");
    for (const char* folder : kGameFolders)
        for (const fs::path& file : files_under(folder, {".cpp"})) {
            const std::string text = read(file);
            for (std::sregex_iterator m(text.begin(), text.end(), describe), end; m != end; ++m)
                out.insert((*m)[1]);
        }
    return out;
}

// "Type.Operation" of every call bound in the game's scenes and prefabs.
void collect_bound(const json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (j.contains("target") && j.contains("call") && j.contains("component") &&
            j["component"].is_string() && j["call"].is_string())
            out.insert(j["component"].get<std::string>() + "." + j["call"].get<std::string>());
        for (const auto& [_, v] : j.items()) collect_bound(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) collect_bound(v, out);
    }
}

// The lines of the game's code, without the type descriptions and declarations, which name an
// operation without calling it.
std::vector<std::string> code_lines() {
    std::vector<std::string> out;
    const std::regex description(R"re(\.(operation|routine|field)\(\s*")re");
    for (const char* folder : kCallerFolders)
        for (const fs::path& file : files_under(folder, {".cpp", ".h"})) {
            std::istringstream text(read(file));
            for (std::string line; std::getline(text, line);)
                if (!std::regex_search(line, description)) out.push_back(line);
        }
    return out;
}

bool called_in_code(const std::vector<std::string>& lines, const std::string& op) {
    const std::regex call("(\\.|->|[\\s(!{;,])" + op + "\\s*\\(");
    const std::regex declaration("\\b(void|bool|int|float|double|Routine)\\s+(\\w+::)?" + op +
                                 "\\s*\\(");
    const std::string by_name = "\"" + op + "\"";
    for (const std::string& line : lines) {
        if (line.find(by_name) != std::string::npos) return true;  // started or invoked by name
        if (std::regex_search(line, call) && !std::regex_search(line, declaration) &&
            line.find("::" + op + "(") == std::string::npos)
            return true;
    }
    return false;
}

TEST(BindableOperations, EveryOneIsBoundInTheAuthoredGameOrCalledFromCode) {
    std::set<std::string> bound;
    for (const auto& e : fs::recursive_directory_iterator(kSource / "assets"))
        if (e.is_regular_file() && e.path().extension() == ".json")
            collect_bound(json::parse(read(e.path())), bound);
    const std::vector<std::string> lines = code_lines();
    const std::set<std::string> types = game_types();
    ASSERT_GT(types.size(), 40u) << "the game's component types were not found under " << kSource;

    std::vector<std::string> unreached, listed_but_reached;
    std::set<std::string> offered;
    for (const platform::TypeInfo* type : platform::TypeRegistry::all()) {
        if (!types.contains(type->name)) continue;
        for (const platform::OperationInfo& op : type->operations) {
            const std::string name = type->name + "." + op.name;
            if (!offered.insert(name).second) continue;  // an overload of one already seen
            const bool reached = bound.contains(name) || called_in_code(lines, op.name);
            if (!reached && !kNotReached.contains(name)) unreached.push_back(name);
            if (reached && kNotReached.contains(name)) listed_but_reached.push_back(name);
        }
    }
    EXPECT_EQ(unreached, std::vector<std::string>{})
        << "bind these in a scene, call them, or list them with a reason";
    EXPECT_EQ(listed_but_reached, std::vector<std::string>{})
        << "reached now: take them off the list";
    for (const auto& [name, _] : kNotReached)
        EXPECT_TRUE(offered.contains(name)) << name << " is no operation";
}

}  // namespace
