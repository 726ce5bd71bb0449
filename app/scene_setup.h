#pragma once
// Where the world's scenes come from: the JSON scenes, build list and layer names of the world's
// asset folder.
#include <string>

#include "platform/world.h"

namespace app {

// Empty on success, else the loader's message about the broken table.
std::string attach_scenes(platform::World& world);

}  // namespace app
