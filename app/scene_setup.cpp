/*
 * Switches a world to JSON assets and passes back the loader's error text.
 */
#include "app/scene_setup.h"

#include "platform/assets/json_scene_source.h"

namespace app {

std::string attach_scenes(platform::World& world) {
    std::string error;
    platform::use_json_assets(world, error);
    return error;
}

}  // namespace app
