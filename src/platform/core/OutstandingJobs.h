#pragma once
// Background work that was started and has not yet handed its result back: asset reads and
// decodes, library loads behind futures, HTTP transfers. A job is counted from the moment it is
// started until its result is on its way to the main thread (posted to MainThread, or set in
// its future), so once nothing is outstanding, the next MainThread::drain() sees every result.
//
// Headless runs wait here before each frame, so a busy machine gives the same frames as an idle
// one; windowed runs only count.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::core {

class OutstandingJobs {
public:
    // One started job; the job ends with finish() or when the last copy of the ticket goes,
    // whichever comes first (a job dropped unrun ends too). Safe from any thread.
    class Ticket {
    public:
        Ticket() = default;
        void finish();
        bool isFinished() const;

    private:
        friend class OutstandingJobs;
        struct Entry;
        explicit Ticket(std::shared_ptr<Entry> entry) : _entry(std::move(entry)) {}
        std::shared_ptr<Entry> _entry;
    };

    // Starts counting a job; `description` names it in messages ("decoding assets/a.png").
    static Ticket start(std::string description);
    static std::size_t count();
    // Descriptions of the outstanding jobs, oldest first.
    static std::vector<std::string> describe();

    // Waits until nothing is outstanding or `limit` has passed; `pump` (when given) runs every
    // `slice` while waiting, for work that only moves when driven (HTTP transfers). Returns the
    // descriptions of the jobs still outstanding: empty when everything finished.
    static std::vector<std::string> waitIdle(
        std::chrono::milliseconds limit, const std::function<void()>& pump = {},
        std::chrono::milliseconds slice = std::chrono::milliseconds(2));

private:
    // Forgets every job (tests, through the service context).
    static void resetFields();
    static const bool _resetRegistered;
};

}  // namespace platform::core
