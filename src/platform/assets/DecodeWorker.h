#pragma once
// One background thread for the slow part of loading (reading files, decoding pictures,
// parsing documents). Jobs run in the order given; each job posts its own result to the main
// thread. The worker starts on the first job; core::Workers::stopAll() stops it when the game
// ends (and the process's exit does, should nobody have). Each job is counted as outstanding
// work (core::OutstandingJobs) from submit() until it has run or has been dropped.
#include <condition_variable>
#include <cstdint>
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
    // Runs the job on the worker; once the workers are stopped the job is dropped unrun.
    // `description` names the job in messages ("decoding assets/a.png").
    void submit(Job job, std::string description);
    // Blocks until every job submitted so far has run (tests, shutdown).
    void waitIdle();
    // Drops the jobs that have not started, waits for the one that runs and joins the thread.
    void shutdown();

    ~DecodeWorker();

private:
    DecodeWorker() = default;
    void loop(std::uint64_t generation);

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
    std::uint64_t _generation = 0;  // a stop ends the thread of its generation
    std::thread _thread;
};

}  // namespace platform::assets
