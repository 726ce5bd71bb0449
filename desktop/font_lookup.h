#pragma once
// Where the UI typeface is found: <assets>/fonts/fonts.json lists candidate files for "ui"
// (relative to that folder, or absolute), tried in order; without the file, the system's DejaVu
// Sans. The repository ships no font files.
#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

inline const std::filesystem::path kSystemUiFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The candidates in order. A broken lookup file gives the system font and the reason in `error`.
std::vector<std::filesystem::path> ui_font_candidates(const std::filesystem::path& asset_dir, std::string& error);

}  // namespace desktop
