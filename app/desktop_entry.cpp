#include "app/desktop_entry.h"

namespace app {

// SEAM(desktop): the window frontend is not in the build yet. When desktop/ provides its entry
// point, both functions call it under #ifdef TOLVANEER_HAVE_DESKTOP.
bool have_desktop() { return false; }

void run_desktop(Session&) {}

}  // namespace app
