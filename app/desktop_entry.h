#pragma once
// The window frontend, in builds that have one (TOLVANEER_HAVE_DESKTOP). It runs the same session
// as the headless loop, one frame per drawn frame on the wall clock: it calls session.frame(dt)
// after pumping the window's events into the engine's input, draws the world, ends the session
// with EndReason::WindowClosed when the window is closed, and saves --screenshot at exit.
#include "app/session.h"

namespace app {

bool have_desktop();
// Runs the window until the session ends. Only call when have_desktop().
void run_desktop(Session& session);

}  // namespace app
