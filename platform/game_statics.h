#pragma once
// The game's process-wide statics (the live ad facade, the level picked in the menu, ...) hold
// their declared values once per process; every world after the first in one process (the tests,
// above all) starts from reset_game_statics(). Each static registers itself beside its declaration,
// with the value it is declared with, so no list elsewhere can forget one:
//   static inline bool tut = true;
//   ...
//   inline const bool kUIControllerStatics = platform::game_statics(UIController::tut);
#include <functional>

namespace platform {

void add_game_static_reset(std::function<void()> reset);

// Registers each variable to be put back to the value it holds now (at static initialisation:
// its declared value). Returns true, for the inline variable that makes the call.
template <class... T>
bool game_statics(T&... variables) {
    (add_game_static_reset([&variables, initial = variables] { variables = initial; }), ...);
    return true;
}

// Puts every registered static back to its declared value.
void reset_game_statics();

}  // namespace platform
