#include "platform/core/MainThread.h"

namespace platform::core {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<MainThread::Task> tasks;
};
Queue& queue() {
    static Queue q;
    return q;
}
}  // namespace

void MainThread::post(Task task) {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    q.tasks.push_back(std::move(task));
}

std::size_t MainThread::drain() {
    std::vector<Task> batch;
    {
        auto& q = queue();
        std::lock_guard lock(q.mutex);
        batch.swap(q.tasks);
    }
    for (auto& t : batch) {
        if (t) t();
    }
    return batch.size();
}

void MainThread::clear() {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    q.tasks.clear();
}

std::size_t MainThread::pending() {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    return q.tasks.size();
}

}  // namespace platform::core
