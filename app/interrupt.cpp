/*
 * Turns SIGINT and SIGTERM into a flag that the frame loops poll.
 */
#include "app/interrupt.h"

#include <csignal>

namespace app {

namespace {

// Of a type that a signal handler may write; never reset, so an interrupt stays visible to later
// checks.
volatile std::sig_atomic_t g_interrupted = 0;

void on_interrupt(int) { g_interrupted = 1; }

}  // namespace

void catch_interrupts() {
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
}

bool interrupted() { return g_interrupted != 0; }

}  // namespace app
