#pragma once
// Asset folders for runs of the game that play something other than the shipped scenes.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

// A copy of the game's whole asset folder in `folder`, with the scene `name` rewritten by `edit`.
std::filesystem::path game_assets_with(const std::filesystem::path& folder, const std::string& name,
                                       const std::function<void(nlohmann::json& scene)>& edit);

// A small asset folder in `folder`: the game's layer names and sounds, each scene file under its
// scene name, and a build list of `build` in order.
struct SceneFile {
    std::string name;
    std::filesystem::path file;
};
std::filesystem::path small_assets(const std::filesystem::path& folder, const std::vector<SceneFile>& scenes,
                                   const std::vector<std::string>& build);

}  // namespace e2e
