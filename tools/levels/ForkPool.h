#pragma once
// Runs independent jobs in worker processes, several at once.
//
// The board the level bot plays on is one per process, so the tools play several levels at once
// in forked workers rather than threads. Each worker takes the next job nobody has taken (levels
// differ a lot in cost) and hands back its result as text; the results come back in job order,
// whatever order the workers finished in.
#include <functional>
#include <string>
#include <vector>

namespace tools::levels {

class ForkPool {
public:
    // Workers to use when none are asked for: one a core.
    static int defaultWorkers();

    // Runs work(0) .. work(count - 1) in `workers` processes (1: in this process) and returns the
    // results by index. A job that throws fails the whole run with "job <n>: <message>"; a worker
    // that dies fails it with "job <n>: the worker process ended (<how>)".
    static std::vector<std::string> map(int count, int workers,
                                        const std::function<std::string(int)>& work);
};

}  // namespace tools::levels
