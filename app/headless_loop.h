#pragma once
// The frontend without a window: a virtual clock of fixed frames, so every run is reproducible.
#include "app/session.h"

namespace app {

inline constexpr double kHeadlessFrame = 1.0 / 60.0;

// Runs frames until the session ends or the process is interrupted.
void run_headless(Session& session);

}  // namespace app
