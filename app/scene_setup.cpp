#include "app/scene_setup.h"

namespace app {

// SEAM(assets): the engine's JSON scene source and build-list loader are not in the build yet;
// without them the world has no scenes and the start scene reports that it did not load.
std::string attach_scenes(platform::World&, const std::filesystem::path&, std::unique_ptr<platform::SceneSource>& source) {
    source.reset();
    return {};
}

}  // namespace app
