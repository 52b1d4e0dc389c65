#pragma once
// An executor of background tasks with their futures: one worker thread that runs the tasks
// in the order they were submitted. A task's result or exception reaches its future.
//
// The worker keeps only shared state, so the executor may be let go of anywhere, even inside
// one of its own tasks: tasks already submitted still run, then the worker ends (it is joined,
// or left to finish by itself when the last reference goes on the worker itself).
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace zentrope::zip {

class Executor {
public:
    static std::shared_ptr<Executor> create() { return std::make_shared<Executor>(); }
    Executor();
    ~Executor();
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    template <class F>
    auto submit(F&& task) -> std::future<std::invoke_result_t<std::decay_t<F>&>> {
        using R = std::invoke_result_t<std::decay_t<F>&>;
        auto packaged = std::make_shared<std::packaged_task<R()>>(std::forward<F>(task));
        std::future<R> future = packaged->get_future();
        post([packaged] { (*packaged)(); });
        return future;
    }
    // Whether the calling thread is this executor's worker.
    bool isWorkerThread() const;

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> tasks;
        bool stopping = false;
    };
    void post(std::function<void()> task);
    static void work(std::shared_ptr<State> state);

    std::shared_ptr<State> _state;
    std::thread _worker;
};

}  // namespace zentrope::zip
