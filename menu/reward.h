#pragma once
// One day of the daily reward cycle, authored in the list of DailyRewards as
// {"unit": "Coins", "reward": 100, "sprite": "coin_pile"}. An amount of 1 or more is a number of
// coins; below 1 the reward is only its name.
#include <string>

#include "platform/field_traits.h"

namespace game {

struct Reward {
    std::string unit;    // the reward's name
    int reward = 0;      // the amount
    std::string sprite;  // texture of its picture
};

}  // namespace game

namespace platform {

template <>
struct FieldTraits<game::Reward> {
    static std::string kind() { return "reward"; }
    static void read(game::Reward& v, const nlohmann::json& j, FieldReader& r);
    static void remap(game::Reward&, const RefRemap&) {}
    static std::string text(const game::Reward& v);
};

}  // namespace platform
