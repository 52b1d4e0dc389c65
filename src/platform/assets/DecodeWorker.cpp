#include "platform/assets/DecodeWorker.h"

#include <exception>

#include "platform/core/Log.h"

namespace platform::assets {

DecodeWorker& DecodeWorker::shared() {
    static DecodeWorker worker;
    return worker;
}

void DecodeWorker::submit(Job job, std::string description) {
    auto ticket = core::OutstandingJobs::start(std::move(description));
    std::lock_guard lock(_mutex);
    _jobs.push_back({std::move(job), std::move(ticket)});
    if (!_running) {
        _running = true;
        _thread = std::thread([this] { loop(); });
    }
    _wake.notify_one();
}

void DecodeWorker::waitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void DecodeWorker::loop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
        if (_jobs.empty() && _stop)
            return;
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
        // The job has posted its result by now.
        next.ticket.finish();
        lock.lock();
        _busy = false;
        if (_jobs.empty())
            _idle.notify_all();
    }
}

DecodeWorker::~DecodeWorker() {
    {
        // At process exit nobody waits for results any more: drop what has not started.
        std::lock_guard lock(_mutex);
        _jobs.clear();
        _stop = true;
        _wake.notify_all();
    }
    if (_thread.joinable())
        _thread.join();
}

}  // namespace platform::assets
