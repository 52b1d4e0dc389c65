/*
 * Filters messages by level and hands the rest to the sink or, without one, to standard error. The
 * minimum level, the sink and the writing itself share one mutex, so lines from several threads
 * come out one at a time.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace platform::core {

namespace {
struct State {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Info;
    Log::Sink sink;
};
State& state() {
    static State s;
    return s;
}
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::write(LogLevel level, std::string_view tag, std::string_view message) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (level < s.minimum) return;
    if (s.sink) {
        // Runs with the mutex held, so a sink must not call back into Log: the mutex is not
        // recursive.
        s.sink(level, tag, message);
        return;
    }
    // The views need not end in a null character, hence the explicit lengths.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelName(level), static_cast<int>(tag.size()),
                 tag.data(), static_cast<int>(message.size()), message.data());
}

void Log::setMinimumLevel(LogLevel level) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.minimum = level;
}

void Log::setSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

}  // namespace platform::core
