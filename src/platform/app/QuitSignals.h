#pragma once
// SIGTERM and SIGINT as a request to quit: the frame loop ends after the frame in progress and
// the game shuts down the normal way (the save is flushed). A second signal ends the process
// at once, as if nothing were installed.
namespace platform::app {

class QuitSignals {
public:
    QuitSignals() = delete;

    // Installs the handlers (again after restore()). Main thread.
    static void install();
    // Puts back what was there before install() and forgets a received signal.
    static void restore();
    // The signal received since install(), or 0.
    static int received();
};

}  // namespace platform::app
