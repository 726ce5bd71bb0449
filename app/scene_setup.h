#pragma once
// Where the world's scenes come from: the asset folder's JSON scenes and its build list.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/world.h"

namespace app {

// Gives the world its build list and a scene source reading `asset_dir`. The source is returned
// in `source` and must outlive the world's use of it. Empty on success, else the message.
std::string attach_scenes(platform::World& world, const std::filesystem::path& asset_dir,
                          std::unique_ptr<platform::SceneSource>& source);

}  // namespace app
