/*
 * Spreads numbered jobs over forked processes and gathers their text results by index. The calling
 * process hands each worker one job number at a time through a pipe, waits with poll for whichever
 * answers first and gives that worker the next number; a negative number or a closed pipe tells a
 * worker to end. The first failure stops the handing out, the workers are waited for, and then the
 * failure is thrown. With one worker nothing is forked and the jobs run in the caller.
 */
#include "levels/ForkPool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace tools::levels {

namespace {

// A pipe may take fewer bytes than offered and a signal may interrupt the call, so this goes on
// until all is written.
bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const auto n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// False also when the pipe closes before all bytes came: that is how a worker sees its parent
// gone, and the parent a dead worker.
bool readAll(int fd, void* data, std::size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const auto n = read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A result travels as one status byte ('+' done, '!' failed), its length and its text.
[[noreturn]] void workerLoop(int in, int out, const std::function<std::string(int)>& work) {
    for (;;) {
        std::int32_t job = -1;
        // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
        // otherwise run or be flushed a second time.
        if (!readAll(in, &job, sizeof job) || job < 0) _exit(0);
        char status = '+';
        std::string text;
        try {
            text = work(job);
        } catch (const std::exception& e) {
            status = '!';
            text = e.what();
        } catch (...) {
            status = '!';
            text = "unknown failure";
        }
        const auto size = static_cast<std::uint32_t>(text.size());
        if (!writeAll(out, &status, 1) || !writeAll(out, &size, sizeof size) ||
            !writeAll(out, text.data(), text.size()))
            _exit(1);
    }
}

struct Worker {
    pid_t pid = -1;
    int toWorker = -1;
    int fromWorker = -1;
    int job = -1;  // the job it is on, -1 when idle
};

// Also reaps the process, so a pid passed here must not be waited for again.
std::string howItEnded(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return "not known";
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    return "not known";
}

}  // namespace

int ForkPool::defaultWorkers() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<std::string> ForkPool::map(int count, int workers,
                                       const std::function<std::string(int)>& work) {
    std::vector<std::string> results(static_cast<std::size_t>(std::max(0, count)));
    if (count <= 0) return results;
    // No more workers than jobs: 8 workers for 3 jobs become 3, and 0 becomes 1.
    workers = std::clamp(workers, 1, count);
    if (workers == 1) {
        for (int n = 0; n < count; ++n) {
            try {
                results[static_cast<std::size_t>(n)] = work(n);
            } catch (const std::exception& e) {
                throw std::runtime_error("job " + std::to_string(n) + ": " + e.what());
            }
        }
        return results;
    }
    std::vector<Worker> pool;
    auto stopAll = [&pool] {
        // All pipes are closed before the first wait: that releases a worker blocked on reading or
        // writing, where waiting first could hang on it.
        for (Worker& w : pool) {
            if (w.toWorker >= 0) close(w.toWorker);
            if (w.fromWorker >= 0) close(w.fromWorker);
            w.toWorker = w.fromWorker = -1;
        }
        for (Worker& w : pool)
            if (w.pid > 0) {
                int status = 0;
                waitpid(w.pid, &status, 0);
                w.pid = -1;
            }
    };
    for (int k = 0; k < workers; ++k) {
        int down[2], up[2];
        // When pipes or processes run out, the run goes on with the workers started so far.
        if (pipe(down) != 0) break;
        if (pipe(up) != 0) {
            close(down[0]);
            close(down[1]);
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(down[1]);
            close(up[0]);
            // The other workers' pipes are not this worker's business.
            for (Worker& w : pool) {
                // A copy kept open here would hide the parent's close from an earlier worker,
                // which would go on waiting for a job.
                close(w.toWorker);
                close(w.fromWorker);
            }
            workerLoop(down[0], up[1], work);
        }
        close(down[0]);
        close(up[1]);
        if (pid < 0) {
            close(down[1]);
            close(up[0]);
            break;
        }
        pool.push_back({pid, down[1], up[0], -1});
    }
    if (pool.empty()) throw std::runtime_error("no worker process could be started");

    int next = 0;
    int done = 0;
    std::string failure;
    auto give = [&](Worker& w) {
        // -1 once the jobs are used up or one has failed; it marks the worker idle and tells its
        // process to end.
        const std::int32_t job = next < count && failure.empty() ? next++ : -1;
        w.job = job;
        if (!writeAll(w.toWorker, &job, sizeof job) && job >= 0)
            failure = "job " + std::to_string(job) + ": the worker process does not listen";
    };
    for (Worker& w : pool) give(w);
    while (done < count && failure.empty()) {
        // Only busy workers are waited for: one told to stop closes its pipe.
        std::vector<pollfd> fds;
        // poll skips negative descriptors, so idle workers keep their slot and fds[k] still
        // belongs to pool[k].
        for (const Worker& w : pool) fds.push_back({w.job >= 0 ? w.fromWorker : -1, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            failure = "waiting for the workers failed";
            break;
        }
        for (std::size_t k = 0; k < pool.size() && failure.empty(); ++k) {
            Worker& w = pool[k];
            // A hang-up is handled like an answer: the read then fails and the death is reported
            // with its job.
            if (w.job < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char status = 0;
            std::uint32_t size = 0;
            std::string text;
            bool ok = readAll(w.fromWorker, &status, 1) && readAll(w.fromWorker, &size, sizeof size);
            if (ok) {
                text.resize(size);
                ok = readAll(w.fromWorker, text.data(), size);
            }
            if (!ok) {
                close(w.fromWorker);
                close(w.toWorker);
                w.fromWorker = w.toWorker = -1;
                const pid_t pid = w.pid;
                // Cleared so that stopAll does not wait for a process howItEnded reaps.
                w.pid = -1;
                failure = "job " + std::to_string(w.job) + ": the worker process ended (" +
                          howItEnded(pid) + ")";
                break;
            }
            if (status != '+') {
                failure = "job " + std::to_string(w.job) + ": " + text;
                break;
            }
            results[static_cast<std::size_t>(w.job)] = std::move(text);
            ++done;
            give(w);
        }
    }
    for (Worker& w : pool) {
        // After a failure, workers still marked with a job are told to stop; idle ones had their
        // -1 from give.
        if (w.toWorker >= 0 && w.job >= 0) {
            const std::int32_t stop = -1;
            writeAll(w.toWorker, &stop, sizeof stop);
        }
    }
    stopAll();
    if (!failure.empty()) throw std::runtime_error(failure);
    return results;
}

}  // namespace tools::levels
