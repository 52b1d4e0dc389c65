#pragma once
// Work started on a thread of its own before anyone asks for its result: the start-up begins
// what the first frames will need (opening the save store, decoding the launch picture,
// parsing the packed level file) while the window and its GL context are made, so the main
// thread later takes it done instead of doing it. The first user takes the result once and
// does the work itself when none was started for what it wants; the game's end waits for work
// still running, with the other workers, so no such thread outlives the services.
//
// One kind of work, one slot of the service context: Kind names it and gives its types,
//   struct Kind { using Key = ...; using Result = ...; static constexpr const char* NAME = ...; };
// Key says what the work was started for (the file, the folder): a taker asking for another
// key gets nothing. The work must touch no service of the process, as any thread may run it.
// The slot's future joins the thread when it goes, so a test's reset never drops the slot
// before its work has ended.
#include <future>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/core/ServiceContext.h"
#include "platform/core/Workers.h"

namespace platform::core {

template <typename Kind>
class WorkStartedAhead {
public:
    using Key = typename Kind::Key;
    using Result = typename Kind::Result;

    WorkStartedAhead() = delete;

    // Runs work(key) on a thread of its own. Refused (false, nothing runs) while work started
    // before is not taken, once the workers have stopped, or when no thread can be had: the
    // user then does the work itself.
    template <typename Work>
    static bool start(Key key, Work work) {
        static const bool stopRegistered = (Workers::add(Kind::NAME, &wait), true);
        (void)stopRegistered;
        auto& s = slot();
        std::lock_guard lock(s.mutex);
        if (s.result.valid() || Workers::stopped())
            return false;
        try {
            s.result = std::async(std::launch::async, std::move(work), key);
        } catch (const std::system_error&) {
            return false;
        }
        s.key = std::move(key);
        return true;
    }

    // Waits for the work started and hands its result over, once. Nothing when no work was
    // started, or when it was started for another key (that result is dropped). What the work
    // threw is thrown here.
    static std::optional<Result> take(const Key& key) {
        auto& s = slot();
        std::lock_guard lock(s.mutex);
        if (!s.result.valid())
            return std::nullopt;
        auto future = std::move(s.result);
        if (s.key != key) {
            drop(future);
            return std::nullopt;
        }
        return future.get();
    }

    // Waits for the work started and drops its result, or what it threw.
    static void drop() {
        auto& s = slot();
        std::lock_guard lock(s.mutex);
        drop(s.result);
    }

    // Waits for the work started, keeping its result for take(): how the game's end stops it.
    static void wait() {
        auto& s = slot();
        std::lock_guard lock(s.mutex);
        if (s.result.valid())
            s.result.wait();
    }

private:
    struct Slot {
        std::mutex mutex;
        Key key{};
        std::future<Result> result;
    };

    static Slot& slot() { return ServiceContext::current().get<Slot>(); }

    static void drop(std::future<Result>& result) {
        if (!result.valid())
            return;
        try {
            result.get();
        } catch (...) {
            // Nobody asked for it.
        }
    }
};

}  // namespace platform::core
