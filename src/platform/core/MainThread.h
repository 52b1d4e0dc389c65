#pragma once
// Work finished elsewhere (network replies, decoded pictures, audio notices) is posted here and
// run on the game's one thread between frames, at the start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace platform::core {

class MainThread {
public:
    using Task = std::function<void()>;

    // Safe from any thread.
    static void post(Task task);
    // Runs every task posted so far, in order; tasks posted while running wait for the next call.
    // Returns how many ran. Main thread only. A task that throws ends this call with its
    // exception; the tasks after it stay queued for the next call.
    static std::size_t drain();
    // Drops pending tasks (tests, shutdown).
    static void clear();
    static std::size_t pending();
};

}  // namespace platform::core
