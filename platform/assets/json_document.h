#pragma once
// Reading one JSON asset file. Asset files are outside input: sizes and nesting are capped before
// anything is built from them, and names are checked before they become paths.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

inline constexpr std::size_t kMaxAssetFileBytes = 16u << 20;
// Deep enough for any authored hierarchy; keeps every recursive walk of a document short.
inline constexpr int kMaxJsonDepth = 96;

// Parses `text`; on failure `error` is `assets: [<file>] <what>` with the line and column.
bool parse_json_asset(std::string_view file, std::string_view text, nlohmann::json& out, std::string& error);
// Reads `<asset_dir>/<file>` (file is relative, e.g. "scenes/1.json") and parses it.
bool read_json_asset(const std::filesystem::path& asset_dir, std::string_view file, nlohmann::json& out,
                     std::string& error);

// A scene name or one part of a prefab path: printable, no separators, not "." or "..".
bool is_asset_name(std::string_view name);
// A prefab path: asset names joined by "/".
bool is_asset_path(std::string_view path);

// Text from an asset, quoted and escaped for a message, and cut short when long.
std::string quote_asset_text(std::string_view text);

}  // namespace platform
