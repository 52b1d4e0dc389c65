#pragma once
// The way out for every exception that escapes a frame: the frame loop catches it and reports
// it here; the shell's error handler, installed with setHandler, receives its message, id,
// kind name and stack text.
//
// - ReportableError carries an id and the stack of the place that threw it; for any other
//   exception the id is 0 and the stack is the one of the place that reports it.
// - A handler that throws is logged and otherwise ignored; without a handler errors are logged.
#include <functional>
#include <stdexcept>
#include <string>

namespace platform::device {

struct ErrorInfo {
    std::string message;
    int id = 0;
    std::string name;   // the exception's type, e.g. "std::out_of_range"
    std::string stack;  // one frame a line
};

class ReportableError : public std::runtime_error {
public:
    explicit ReportableError(const std::string& message, int id = 0);
    int id() const { return _id; }
    const std::string& stack() const { return _stack; }

private:
    int _id;
    std::string _stack;
};

class UncaughtErrors {
public:
    using Handler = std::function<void(const ErrorInfo&)>;

    UncaughtErrors() = delete;
    static void setHandler(Handler handler);  // nullptr: log only
    static bool hasHandler();

    static void report(const std::exception& error);
    // For catch (...): a value that is not a std::exception.
    static void reportUnknown();
    static void report(const ErrorInfo& info);

    static ErrorInfo describe(const std::exception& error);
    // The calling thread's stack, innermost first, leaving out `skip` frames of its own.
    static std::string currentStack(int skip = 0);
};

}  // namespace platform::device
