#include "core/game_info.h"

namespace game {

std::string_view game_name() { return "Tolvaneer"; }
std::string_view game_version() { return "0.1.0"; }

}  // namespace game
