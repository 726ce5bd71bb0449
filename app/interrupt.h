#pragma once
// Ctrl+C and SIGTERM end a run between two frames, so the report is still written and the quit
// event still reaches the game.
namespace app {

void catch_interrupts();
bool interrupted();

}  // namespace app
