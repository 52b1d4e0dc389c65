#pragma once
// One background thread for the slow part of loading (reading files, decoding pictures,
// parsing documents). Jobs run in the order given; each job posts its own result to the main
// thread. The worker starts on the first job and is joined when the process ends.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::assets {

class DecodeWorker {
public:
    using Job = std::function<void()>;

    static DecodeWorker& shared();
    void submit(Job job);
    // Blocks until every job submitted so far has run (tests, shutdown).
    void waitIdle();

    ~DecodeWorker();

private:
    DecodeWorker() = default;
    void loop();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    bool _running = false;
    bool _busy = false;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace platform::assets
