#pragma once
// The level clock as the HUD shows it: whole minutes and seconds left, each at least two digits,
// "01:05", "00:22", "125:00". Partial seconds are cut off, so 0.98 s left already shows 00:00.
#include <string>

namespace game {

// Whole seconds left, cut toward zero; negative times (the level has failed by then) give 0.
int whole_seconds(float seconds_left);
std::string clock_text(float seconds_left);

}  // namespace game
