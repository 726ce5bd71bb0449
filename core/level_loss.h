#pragma once
// Why a level was lost, as each losing rule reports it to the level manager; the failed panel
// and the debug log say it in the player's words.
#include <string_view>

namespace game {

enum class LevelLoss { TimeUp, InWater, Totalled, RanOverCustomer, WrongRunway, Crashed };

std::string_view loss_text(LevelLoss loss);

}  // namespace game
