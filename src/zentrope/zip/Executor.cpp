#include "zentrope/zip/Executor.h"

namespace zentrope::zip {

Executor::Executor() : _state(std::make_shared<State>()) {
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
                return;  // stopping, and everything submitted has run
            task = std::move(state->tasks.front());
            state->tasks.pop_front();
        }
        task.run();  // a packaged task keeps its own exception
        task.ticket.finish();
    }
}

}  // namespace zentrope::zip
