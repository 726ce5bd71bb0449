#include "core/game_info.h"

namespace game {

std::string_view game_name() { return "Tolvaneer"; }
// The project version of the build (CMakeLists.txt), so the package and the game agree.
std::string_view game_version() { return TOLVANEER_VERSION; }

}  // namespace game
