/*
 * Gives each loss reason the sentence the player reads.
 */
#include "core/level_loss.h"

namespace game {

std::string_view loss_text(LevelLoss loss) {
    switch (loss) {
        case LevelLoss::TimeUp:
            return "Time is up";
        case LevelLoss::InWater:
            return "You drove into the water";
        case LevelLoss::Totalled:
            return "Your vehicle was totalled";
        case LevelLoss::RanOverCustomer:
            return "You ran over a customer";
        case LevelLoss::WrongRunway:
            return "You landed on the wrong runway";
        case LevelLoss::Crashed:
            return "Your plane crashed";
    }
    // Reached only by a value outside the enumerators. The other returns view string literals, so
    // callers may keep them.
    return {};
}

}  // namespace game
