#pragma once
// The scenes of the game's own build list, read by the engine's loader as the game reads them; a
// test failure and no scenes when the list does not load.
#include <string>
#include <vector>

namespace testing_support {

std::vector<std::string> game_build_list();

}  // namespace testing_support
