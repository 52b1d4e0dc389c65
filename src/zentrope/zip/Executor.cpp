#include "zentrope/zip/Executor.h"

#include <algorithm>
#include <vector>

#include "platform/core/Workers.h"

namespace zentrope::zip {

namespace {
// Every executor's worker of the process, so that the end of the game can stop and join them
// all, also those whose executor was let go of while a task still ran. Never destroyed: a
// worker that ends during the process's static teardown still reports here.
struct Live {
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<std::weak_ptr<void>> states;
    int running = 0;
};
Live& live() {
    static Live* l = new Live;
    return *l;
}
}  // namespace

Executor::Executor() : _state(std::make_shared<State>()) {
    static const bool registered =
        (::platform::core::Workers::add("zip loading", &Executor::stopAll), true);
    (void)registered;
    if (::platform::core::Workers::stopped()) {
        // Tasks are refused: their futures report a broken promise.
        _state->stopping = _state->dropping = true;
        return;
    }
    auto& l = live();
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        std::erase_if(l.states, [](const std::weak_ptr<void>& s) { return s.expired(); });
        l.states.push_back(_state);
        ++l.running;
    }
    _worker = std::thread(&Executor::work, _state);
}

Executor::~Executor() {
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->stopping = true;
    }
    _state->wake.notify_all();
    if (_worker.get_id() == std::this_thread::get_id())
        _worker.detach();
    else if (_worker.joinable())
        _worker.join();
}

bool Executor::isWorkerThread() const {
    return _worker.get_id() == std::this_thread::get_id();
}

void Executor::post(std::function<void()> task, std::string description) {
    auto ticket = platform::core::OutstandingJobs::start(std::move(description));
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        if (_state->dropping)
            return;  // the task goes unrun with this scope; its ticket ends with it
        _state->tasks.push_back({std::move(task), std::move(ticket)});
    }
    _state->wake.notify_one();
}

void Executor::work(std::shared_ptr<State> state) {
    for (;;) {
        State::Task task;
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->wake.wait(lock, [&] { return state->stopping || !state->tasks.empty(); });
            if (state->tasks.empty())
                break;  // stopping, and everything submitted has run
            task = std::move(state->tasks.front());
            state->tasks.pop_front();
        }
        task.run();  // a packaged task keeps its own exception
        task.ticket.finish();
    }
    state.reset();
    auto& l = live();
    std::lock_guard<std::mutex> lock(l.mutex);
    --l.running;
    l.ended.notify_all();
}

void Executor::stopAll() {
    auto& l = live();
    std::vector<std::shared_ptr<State>> states;
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        for (const auto& weak : l.states)
            if (auto s = std::static_pointer_cast<State>(weak.lock()))
                states.push_back(std::move(s));
    }
    // Tasks that have not started are dropped; their futures report a broken promise, which
    // the loads waiting on them (a library's picture decodes) turn into their error.
    std::vector<State::Task> dropped;
    for (const auto& s : states) {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->stopping = true;
        s->dropping = true;
        std::move(s->tasks.begin(), s->tasks.end(), std::back_inserter(dropped));
        s->tasks.clear();
        s->wake.notify_all();
    }
    states.clear();
    dropped.clear();  // may release executors, which join their own workers
    std::unique_lock<std::mutex> lock(l.mutex);
    l.ended.wait(lock, [&] { return l.running == 0; });
}

}  // namespace zentrope::zip
