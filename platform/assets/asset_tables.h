#pragma once
// The two tables of the asset folder besides scenes and prefabs:
//   scenes/build.json  {"scenes": ["Splash", "NewMainMenu", "1", ...]}  the build list, by index
//   layers.json        {"layers": {"8": "Player", ...},                 names of the game's layers
//                       "ignoreCollisions": [["DeadEnemy", "Player"]]}  and the pairs that never touch
// A broken table changes nothing and gives one message in the loaders' style.
#include <string>

namespace platform {

class World;

bool load_build_list(World& world, std::string& error);
bool load_layer_names(World& world, std::string& error);

}  // namespace platform
