/*
 * Counts background jobs in one shared registry, keyed by a rising id. start() adds an entry and
 * returns a ticket; the first finish(), or the loss of the last copy, removes it and wakes
 * waitIdle(). The registry's mutex guards the map and the counter, while each ticket's own atomic
 * flag makes its end happen once.
 */
#include "platform/core/OutstandingJobs.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include "platform/core/ServiceContext.h"

namespace platform::core {

namespace {

struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::uint64_t, std::string> jobs;  // by start order
    std::uint64_t next = 1;

    void end(std::uint64_t id) {
        {
            std::lock_guard lock(mutex);
            // Nothing to erase means a reset already forgot the job, and that reset woke the
            // waiters itself.
            if (jobs.erase(id) == 0)
                return;
        }
        changed.notify_all();
    }
};

// Every ticket holds the registry, so a job ending during process exit (a worker's queue being
// dropped) still finds it.
const std::shared_ptr<Registry>& registry() {
    static const std::shared_ptr<Registry> r = std::make_shared<Registry>();
    return r;
}


}  // namespace

struct OutstandingJobs::Ticket::Entry {
    std::shared_ptr<Registry> registry;
    std::uint64_t id = 0;
    std::atomic<bool> done{false};

    void end() {
        // Copies of a ticket may finish on different threads; the exchange lets one of them
        // through.
        if (!done.exchange(true))
            registry->end(id);
    }
    ~Entry() { end(); }
};

void OutstandingJobs::Ticket::finish() {
    if (_entry)
        _entry->end();
    // Lets go of this copy's share only; other copies still hold the entry and read `done` from
    // it.
    _entry.reset();
}

bool OutstandingJobs::Ticket::isFinished() const {
    return !_entry || _entry->done.load();
}

OutstandingJobs::Ticket OutstandingJobs::start(std::string description) {
    auto entry = std::make_shared<Ticket::Entry>();
    entry->registry = registry();
    {
        std::lock_guard lock(entry->registry->mutex);
        // Ids are not reused, not even after resetFields(), so a ticket from before a reset cannot
        // end a newer job.
        entry->id = entry->registry->next++;
        entry->registry->jobs.emplace(entry->id, std::move(description));
    }
    return Ticket(std::move(entry));
}

std::size_t OutstandingJobs::count() {
    auto& r = *registry();
    std::lock_guard lock(r.mutex);
    return r.jobs.size();
}

std::vector<std::string> OutstandingJobs::describe() {
    auto& r = *registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    out.reserve(r.jobs.size());
    for (const auto& [id, description] : r.jobs)
        out.push_back(description);
    return out;
}

std::vector<std::string> OutstandingJobs::waitIdle(std::chrono::milliseconds limit,
                                                   const std::function<void()>& pump,
                                                   std::chrono::milliseconds slice) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    auto& r = *registry();
    for (;;) {
        // Called before the lock is taken, since work it drives may start or finish jobs, which
        // needs the same mutex. It runs at least once, even with a limit of zero.
        if (pump)
            pump();
        std::unique_lock lock(r.mutex);
        // With a pump the sleep is cut into slices: a limit of 5 ms and a slice of 2 pump at about
        // 0, 2 and 4 ms, and the last sleep stops at 5. Without one, a single wait lasts until the
        // deadline or the last job's end.
        auto until = pump ? std::min(deadline, Clock::now() + slice) : deadline;
        if (r.changed.wait_until(lock, until, [&] { return r.jobs.empty(); }))
            return {};
        // Before the deadline only a slice has run out, so the loop pumps again.
        if (Clock::now() >= deadline) {
            std::vector<std::string> left;
            for (const auto& [id, description] : r.jobs)
                left.push_back(description);
            return left;
        }
    }
}

const bool OutstandingJobs::_resetRegistered =
    ServiceContext::atReset<OutstandingJobs>(&OutstandingJobs::resetFields);

void OutstandingJobs::resetFields() {
    auto& r = *registry();
    {
        std::lock_guard lock(r.mutex);
        r.jobs.clear();
    }
    r.changed.notify_all();
}

}  // namespace platform::core
