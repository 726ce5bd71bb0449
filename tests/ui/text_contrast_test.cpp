// Every text of the level scenes and of the HUD prefabs they place reads at a contrast ratio of at
// least 4.5:1 (the WCAG measure for normal text) against the panel behind it: its own Image, else
// the nearest ancestor's. A text with no panel at or above it would sit straight on the 3D view,
// whose colours nobody controls, so it fails unless it is listed below with its reason. A panel is
// taken at its own colour, its transparency aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

struct Rgb {
    double r, g, b;
};

double channel(double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double luminance(const Rgb& c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(const Rgb& a, const Rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(TextContrast, TheRatioMatchesKnownPairs) {
    struct Case {
        Rgb a, b;
        double ratio;
    };
    const Case cases[] = {{{1, 1, 1}, {0, 0, 0}, 21},
                          {{1, 1, 1}, {1, 1, 1}, 1},
                          {{0, 0, 0}, {1, 1, 1}, 21},
                          {{1, 1, 1}, {0.4627, 0.4627, 0.4627}, 4.54}};  // #767676 on white
    for (const Case& c : cases) EXPECT_NEAR(contrast(c.a, c.b), c.ratio, 0.02);
}

json read_asset(const std::string& file) {
    std::ifstream in(std::string(TOLVANEER_ASSET_DIR) + "/" + file);
    return json::parse(in);
}

// Texts left on the 3D view, and why.
const std::map<std::string, std::string> kOverTheView{
    {"prefabs/hud/gameplay.json: /Canvas/InGameUI/Drift",
     "empty but for a moment during a drift; a standing panel would be an empty box under the "
     "clock, over the landing gauge on the plane levels"},
};

std::optional<Rgb> colour_of(const json& object, const char* type, Rgb fallback) {
    for (const json& c : object.value("components", json::array())) {
        if (c.value("type", "") != type) continue;
        const json colour = c.value("fields", json::object()).value("color", json::array());
        if (colour.size() < 3) return fallback;
        return Rgb{colour[0].get<double>(), colour[1].get<double>(), colour[2].get<double>()};
    }
    return std::nullopt;
}

// Each text under `object`, with the panel colour nearest at or above it.
void check(const json& object, const std::string& path, std::optional<Rgb> panel,
           const std::string& file, int& texts) {
    const std::string here = path + "/" + object.value("name", "?");
    if (const auto own = colour_of(object, "Image", {1, 1, 1})) panel = own;
    if (const auto text = colour_of(object, "Text", {0.2, 0.2, 0.2})) {
        ++texts;
        if (panel)
            EXPECT_GE(contrast(*text, *panel), 4.5) << file << ": " << here;
        else
            EXPECT_TRUE(kOverTheView.count(file + ": " + here))
                << file << ": " << here << " is drawn straight over the 3D view";
    }
    for (const json& child : object.value("children", json::array()))
        check(child, here, panel, file, texts);
}

TEST(TextContrast, EveryHudAndLevelTextReadsAgainstItsPanel) {
    // Every level scene of the build list and each HUD prefab a level places.
    std::vector<std::string> files;
    const json build = read_asset("scenes/build.json");
    for (const json& scene : build.value("scenes", json::array())) {
        const std::string name = scene.get<std::string>();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        const std::string file = "scenes/" + name + ".json";
        files.push_back(file);
        for (const json& object : read_asset(file).value("objects", json::array())) {
            const std::string prefab = "prefabs/" + object.value("prefab", "") + ".json";
            if (prefab.starts_with("prefabs/hud/") &&
                std::find(files.begin(), files.end(), prefab) == files.end())
                files.push_back(prefab);
        }
    }
    int texts = 0;
    for (const std::string& file : files) {
        const json asset = read_asset(file);
        for (const json& object : asset.value("objects", json::array()))
            check(object, "", std::nullopt, file, texts);
    }
    EXPECT_GT(texts, 20) << "the HUD and the levels were read";
}

}  // namespace
