#pragma once
// An executor of background tasks with their futures: one worker thread that runs the tasks
// in the order they were submitted. A task's result or exception reaches its future. Each task
// counts as outstanding work (platform::core::OutstandingJobs) until its future is ready.
//
// The worker keeps only shared state, so the executor may be let go of anywhere, even inside
// one of its own tasks: tasks already submitted still run, then the worker ends (it is joined,
// or left to finish by itself when the last reference goes on the worker itself). stopAll()
// joins every worker of the process, those left to finish too.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/core/OutstandingJobs.h"

namespace zentrope::zip {

class Executor {
public:
    static std::shared_ptr<Executor> create() { return std::make_shared<Executor>(); }
    Executor();
    ~Executor();
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    // `description` names the task in messages ("loading the zip library a.zip").
    template <class F>
    auto submit(F&& task, std::string description = "zip loader task")
        -> std::future<std::invoke_result_t<std::decay_t<F>&>> {
        using R = std::invoke_result_t<std::decay_t<F>&>;
        auto packaged = std::make_shared<std::packaged_task<R()>>(std::forward<F>(task));
        std::future<R> future = packaged->get_future();
        post([packaged] { (*packaged)(); }, std::move(description));
        return future;
    }
    // Whether the calling thread is this executor's worker.
    bool isWorkerThread() const;

    // The end of the game: every executor's tasks that have not started are dropped (their
    // futures report a broken promise), the running ones finish, and every worker of the
    // process has ended when this returns. Executors made afterwards refuse their tasks.
    static void stopAll();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        struct Task {
            std::function<void()> run;
            platform::core::OutstandingJobs::Ticket ticket;
        };
        std::deque<Task> tasks;
        bool stopping = false;
        bool dropping = false;  // refuses new tasks
    };
    void post(std::function<void()> task, std::string description);
    static void work(std::shared_ptr<State> state);

    std::shared_ptr<State> _state;
    std::thread _worker;
};

}  // namespace zentrope::zip
