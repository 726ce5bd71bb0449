/*
 * Builds asset folders on disk for test runs: either the full tree from TOLVANEER_ASSET_DIR with
 * one scene's JSON edited in place, or a small one put together file by file.
 */
#include "tests/e2e/test_assets.h"

#include <fstream>

namespace e2e {

namespace fs = std::filesystem;

fs::path game_assets_with(const fs::path& folder, const std::string& name,
                          const std::function<void(nlohmann::json& scene)>& edit) {
    // Without an overwrite option fs::copy throws on a file that already exists, so the folder
    // must not hold an earlier copy.
    fs::copy(TOLVANEER_ASSET_DIR, folder, fs::copy_options::recursive);
    const fs::path file = folder / "scenes" / (name + ".json");
    // The temporary stream closes with this statement, before the same file is truncated for
    // writing below.
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    edit(scene);
    std::ofstream(file) << scene.dump(1);
    return folder;
}

fs::path small_assets(const fs::path& folder, const std::vector<SceneFile>& scenes, const std::vector<std::string>& build) {
    fs::create_directories(folder / "scenes");
    fs::copy(fs::path(TOLVANEER_ASSET_DIR) / "layers.json", folder / "layers.json");
    fs::copy(fs::path(TOLVANEER_ASSET_DIR) / "sounds", folder / "sounds", fs::copy_options::recursive);
    for (const SceneFile& s : scenes) fs::copy(s.file, folder / "scenes" / (s.name + ".json"));
    std::ofstream(folder / "scenes/build.json") << nlohmann::json{{"scenes", build}}.dump();
    return folder;
}

}  // namespace e2e
