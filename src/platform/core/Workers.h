#pragma once
// The process's background threads, stopped in one place when the game ends. Each kind of
// worker (asset decoding, zip loading, ...) registers once how to stop: refuse new work, drop
// what has not started, wait for what runs and join its threads. stopAll() runs them in the
// order they were registered; afterwards nothing runs behind the main thread's back, so the
// queues and services the workers post into can go.
#include <functional>
#include <string>

namespace platform::core {

class Workers {
public:
    using Stop = std::function<void()>;

    Workers() = delete;

    // Safe from any thread.
    static void add(std::string name, Stop stopAndJoin);
    // Main thread. Runs every registered stop (stops are idempotent). From here on workers
    // refuse work, also kinds that start later.
    static void stopAll();
    // Whether stopAll() has run: work offered now is refused.
    static bool stopped();
    // ServiceContext::reset<Workers>() forgets that stopAll() ran, so that work is taken again
    // (tests that end a runtime and go on in the same process).
};

}  // namespace platform::core
