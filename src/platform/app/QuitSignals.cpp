/*
 * Turns the first SIGTERM or SIGINT into a stored number that received() reports, and hands both
 * signals back to the default action from inside the handler. install() saves the earlier handlers
 * for restore(), and g_installed pairs the two calls.
 */
#include "platform/app/QuitSignals.h"

#include <csignal>

namespace platform::app {

namespace {

volatile std::sig_atomic_t g_received = 0;
bool g_installed = false;
struct sigaction g_previousTerm {};
struct sigaction g_previousInt {};

extern "C" void onQuitSignal(int signal) {
    g_received = signal;
    // The next one is not caught: a process that does not end can still be ended.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGTERM, &fallback, nullptr);
    sigaction(SIGINT, &fallback, nullptr);
}

}  // namespace

void QuitSignals::install() {
    // A second install() would save our own handler as the previous one, and restore() would then
    // put that back.
    if (g_installed)
        return;
    g_received = 0;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &g_previousTerm);
    sigaction(SIGINT, &action, &g_previousInt);
    g_installed = true;
}

void QuitSignals::restore() {
    if (!g_installed)
        return;
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGINT, &g_previousInt, nullptr);
    g_installed = false;
    g_received = 0;
}

int QuitSignals::received() {
    return g_received;
}

}  // namespace platform::app
