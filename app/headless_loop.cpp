/*
 * Runs session frames back to back at the fixed step until one returns false or an interrupt
 * arrives.
 */
#include "app/headless_loop.h"

#include "app/interrupt.h"

namespace app {

void run_headless(Session& session) {
    while (!interrupted() && session.frame(kHeadlessFrame)) {
    }
    if (interrupted()) session.end(EndReason::Interrupted);
}

}  // namespace app
