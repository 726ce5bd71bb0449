/*
 * Turns the font lookup file into an ordered list of paths, without checking that the fonts
 * themselves exist.
 */
#include "desktop/font_lookup.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace desktop {

std::vector<std::filesystem::path> ui_font_candidates(const std::filesystem::path& asset_dir, std::string& error) {
    error.clear();
    const std::filesystem::path folder = asset_dir / "fonts";
    const std::filesystem::path file = folder / "fonts.json";
    std::ifstream in(file);
    if (!in) return {kSystemUiFont};
    // With exceptions off, malformed JSON comes back as a discarded value, tested below.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    const auto ui = j.is_object() ? j.find("ui") : j.end();
    if (j.is_discarded() || !j.is_object() || ui == j.end() || !ui->is_array()) {
        error = "expected {\"ui\": [\"file.ttf\", ...]}";
        return {kSystemUiFont};
    }
    std::vector<std::filesystem::path> out;
    for (const nlohmann::json& item : *ui) {
        if (!item.is_string()) {
            // One bad entry drops the whole list, including names already read.
            error = "\"ui\": expected file names";
            return {kSystemUiFont};
        }
        const std::filesystem::path p = item.get<std::string>();
        out.push_back(p.is_absolute() ? p : folder / p);
    }
    // An empty array gives an empty list and no error.
    return out;
}

}  // namespace desktop
