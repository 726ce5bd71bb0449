/*
 * Hands the session to the window in builds that have one; otherwise it compiles to a stub that
 * reports no desktop and runs nothing.
 */
#include "app/desktop_entry.h"

#ifdef TOLVANEER_HAVE_DESKTOP
#include <cstdio>
#include <string>

#include "app/headless_loop.h"
#include "app/interrupt.h"
#include "desktop/window_frontend.h"
#endif

namespace app {

#ifdef TOLVANEER_HAVE_DESKTOP

bool have_desktop() { return true; }

void run_desktop(Session& session) {
    desktop::WindowOptions window;
    window.fullscreen = session.options().fullscreen;
    window.screenshot = session.options().screenshot;
    const std::string error = desktop::run_window(
        session.world(), window,
        [&session](double real_dt) {
            // Checked before the frame, so an interrupt ends the session without running one more;
            // the false return is the same answer a finished session.frame gives.
            if (interrupted()) {
                session.end(EndReason::Interrupted);
                return false;
            }
            return session.frame(real_dt);
        },
        [&session] { session.end(EndReason::WindowClosed); });
    if (error.empty()) return;
    // No display (a server, a CI box): the run still happens, without a window.
    std::fprintf(stderr, "tolvaneer: %s; running headless\n", error.c_str());
    run_headless(session);
}

#else

bool have_desktop() { return false; }

void run_desktop(Session&) {}

#endif

}  // namespace app
