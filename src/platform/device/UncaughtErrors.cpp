/*
 * Turns uncaught errors of several sorts into one ErrorInfo and gives it to the installed handler,
 * or to the log when there is none. The entry points fill in the message, name and stack and end
 * in report(const ErrorInfo&), the one place that calls the handler. The handler is kept per
 * service context behind a mutex, while a per-thread flag stops a failing handler from calling
 * itself again. Stack texts leave out this code's own frames by a skip count, so adding a call
 * layer means adjusting those counts.
 */
#include "platform/device/UncaughtErrors.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"

namespace platform::device {

namespace {
struct State {
    std::mutex mutex;
    UncaughtErrors::Handler handler;
};
State& state() {
    return core::ServiceContext::current().get<State>();
}
// Per thread, so a report on one thread does not hold back reports on others.
thread_local bool reporting = false;

// Turns "St13runtime_error" into "std::runtime_error"; a name the demangler rejects comes back
// unchanged. The result is allocated with malloc, hence std::free.
std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// "binary(mangled+0x1f) [0x...]" -> "binary(demangled+0x1f) [0x...]"
std::string readableFrame(const char* symbol) {
    std::string s(symbol);
    const auto open = s.find('(');
    const auto plus = s.find('+', open == std::string::npos ? 0 : open);
    // A frame without a symbol name, such as "game(+0x1f)", has the plus right after the bracket
    // and is returned as it is. In "game(_Z3foov+0x1f)" the brackets sit at 4 and 12, so the 7
    // characters between become "foo()".
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1)
        return s;
    return s.substr(0, open + 1) + demangle(s.substr(open + 1, plus - open - 1).c_str()) +
           s.substr(plus);
}
}  // namespace

// Takes the stack while the error is being built, before unwinding loses the place of the throw;
// skip 1 leaves out this constructor.
ReportableError::ReportableError(const std::string& message, int id)
    : std::runtime_error(message), _id(id), _stack(UncaughtErrors::currentStack(1)) {}

void UncaughtErrors::setHandler(Handler handler) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.handler = std::move(handler);
}

bool UncaughtErrors::hasHandler() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<bool>(s.handler);
}

std::string UncaughtErrors::currentStack(int skip) {
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    // backtrace_symbols returns one block holding all the strings, so a single free suffices. If
    // it returns null, the frames appear as "?".
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, n), std::free);
    std::string out;
    for (int i = 1 + skip; i < n; ++i) {  // frame 0 is this function
        if (!out.empty())
            out += '\n';
        out += symbols ? readableFrame(symbols.get()[i]) : std::string("?");
    }
    return out;
}

ErrorInfo UncaughtErrors::describe(const std::exception& error) {
    ErrorInfo info;
    info.message = error.what();
    // typeid on the reference gives the class actually thrown, not std::exception.
    info.name = demangle(typeid(error).name());
    if (const auto* r = dynamic_cast<const ReportableError*>(&error)) {
        info.id = r->id();
        info.stack = r->stack();
    } else {
        // Other exceptions carry no stack, so this shows where the error is reported, not where it
        // was thrown. Skip 2 leaves out describe() and its caller.
        info.stack = currentStack(2);
    }
    return info;
}

void UncaughtErrors::report(const std::exception& error) {
    report(describe(error));
}

void UncaughtErrors::reportUnknown() {
    ErrorInfo info;
    info.kind = ErrorInfo::Kind::Value;
    info.message = "an exception that is not a std::exception";
    info.name = "unknown";
    // Null when no exception is being handled; the general texts set above are then reported.
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            info = describe(e);
        } catch (const char* text) {
            info.message = text ? text : "";
        } catch (const std::string& text) {
            info.message = text;
        } catch (long long n) {
            // Catch clauses do not convert between number types, so each type needs its own. A
            // short falls through to the last clause and keeps the general message; a double of
            // 2.5 reads "2.500000".
            info.message = std::to_string(n);
        } catch (long n) {
            info.message = std::to_string(n);
        } catch (int n) {
            info.message = std::to_string(n);
        } catch (unsigned n) {
            info.message = std::to_string(n);
        } catch (double n) {
            info.message = std::to_string(n);
        } catch (...) {
        }
    }
    // describe() replaces info as a whole and brings its own stack; the kind tells whether one is
    // still to be taken.
    if (info.kind == ErrorInfo::Kind::Value)
        info.stack = currentStack(1);
    report(info);
}

void UncaughtErrors::reportEvent(const std::string& type, const std::string& text, int errorId) {
    ErrorInfo info;
    info.kind = ErrorInfo::Kind::Event;
    info.eventType = type;
    info.message = text;
    info.id = errorId;
    info.name = "ErrorEvent";
    info.stack = currentStack(1);
    report(info);
}

void UncaughtErrors::report(const ErrorInfo& info) {
    if (reporting) {
        // An error raised by the handler while it handles one: logging is all that is safe.
        core::Log::error("error", "while reporting: " + info.name + ": " + info.message);
        return;
    }
    Handler handler;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        // Copied so that it runs without the lock; a handler that calls setHandler() or
        // hasHandler() would otherwise deadlock.
        handler = s.handler;
    }
    if (!handler) {
        core::Log::error("error", "uncaught " + info.name + ": " + info.message);
        return;
    }
    reporting = true;
    // Nothing the handler throws may escape, or the flag would stay set and later errors on this
    // thread would only be logged.
    try {
        handler(info);
    } catch (const std::exception& e) {
        core::Log::error("error", std::string("the error handler failed: ") + e.what());
    } catch (...) {
        core::Log::error("error", "the error handler failed");
    }
    reporting = false;
}

}  // namespace platform::device
