#pragma once
// The game's name and version, shown in the window title and written into run reports.
#include <string_view>

namespace game {

std::string_view game_name();
std::string_view game_version();

}  // namespace game
