#pragma once
// One background thread for the slow part of loading (reading files, decoding pictures,
// parsing documents). Jobs run in the order given; each job posts its own result to the main
// thread. The worker starts on the first job and is joined when the process ends. Each job is
// counted as outstanding work (core::OutstandingJobs) from submit() until it has run.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/OutstandingJobs.h"

namespace platform::assets {

class DecodeWorker {
public:
    using Job = std::function<void()>;

    static DecodeWorker& shared();
    // `description` names the job in messages ("decoding assets/a.png").
    void submit(Job job, std::string description);
    // Blocks until every job submitted so far has run (tests, shutdown).
    void waitIdle();

    ~DecodeWorker();

private:
    DecodeWorker() = default;
    void loop();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    struct Queued {
        Job job;
        core::OutstandingJobs::Ticket ticket;
    };
    std::deque<Queued> _jobs;
    bool _running = false;
    bool _busy = false;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace platform::assets
