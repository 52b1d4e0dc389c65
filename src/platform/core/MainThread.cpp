#include "platform/core/MainThread.h"
#include "platform/core/ServiceContext.h"

namespace platform::core {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<MainThread::Task> tasks;
};
// Never destroyed: the shutdown joins every worker first, but a thread nobody registered must
// not find the queue gone during the process's static teardown.
Queue& queue() {
    static Queue* q = new Queue;
    return *q;
}
// Tasks a test left behind go with every other service.
[[maybe_unused]] const bool registered = ServiceContext::atReset([] { MainThread::clear(); });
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
    std::size_t ran = 0;
    for (auto it = batch.begin(); it != batch.end(); ++it) {
        try {
            ++ran;
            if (*it) (*it)();
        } catch (...) {
            // The rest of the batch (network replies, decoded pictures) must not be lost with
            // the failing task: put it back in front of anything posted meanwhile.
            auto& q = queue();
            std::lock_guard lock(q.mutex);
            q.tasks.insert(q.tasks.begin(), std::make_move_iterator(it + 1),
                           std::make_move_iterator(batch.end()));
            throw;
        }
    }
    return ran;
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
