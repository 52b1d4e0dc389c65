#include "platform/assets/DecodeWorker.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Workers.h"

namespace platform::assets {

DecodeWorker& DecodeWorker::shared() {
    static DecodeWorker worker;
    static const bool registered =
        (core::Workers::add("asset decoding", [] { worker.shutdown(); }), true);
    (void)registered;
    return worker;
}

void DecodeWorker::submit(Job job, std::string description) {
    if (core::Workers::stopped()) {
        core::Log::debug("assets", "worker stopped: dropped " + description);
        return;
    }
    auto ticket = core::OutstandingJobs::start(std::move(description));
    std::lock_guard lock(_mutex);
    _jobs.push_back({std::move(job), std::move(ticket)});
    if (!_running) {
        _running = true;
        _thread = std::thread([this, generation = _generation] { loop(generation); });
    }
    _wake.notify_one();
}

void DecodeWorker::waitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void DecodeWorker::loop(std::uint64_t generation) {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _generation != generation || !_jobs.empty(); });
        if (_generation != generation)
            return;  // stopped; jobs given since belong to the next thread
        Queued next = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
        lock.unlock();
        try {
            next.job();
        } catch (const std::exception& e) {
            core::Log::error("assets", std::string("worker job failed: ") + e.what());
        } catch (...) {
            core::Log::error("assets", "worker job failed");
        }
        // The job has posted its result by now. What it holds goes here, on the worker, not
        // later under the lock.
        next.ticket.finish();
        next = Queued{};
        lock.lock();
        _busy = false;
        if (_jobs.empty())
            _idle.notify_all();
    }
}

void DecodeWorker::shutdown() {
    std::deque<Queued> dropped;
    std::thread thread;
    {
        std::lock_guard lock(_mutex);
        dropped.swap(_jobs);
        ++_generation;
        _running = false;
        thread = std::move(_thread);
        _wake.notify_all();
        _idle.notify_all();
    }
    // The dropped jobs' captures (sessions, loaders) are released outside the lock; their
    // tickets end with them.
    dropped.clear();
    if (thread.joinable())
        thread.join();
}

DecodeWorker::~DecodeWorker() {
    shutdown();
}

}  // namespace platform::assets
