#pragma once
// The way out for every exception that escapes a frame: the frame loop catches it and reports
// it here; the shell's error handler, installed with setHandler, receives its message, id,
// kind name and stack text.
//
// - ReportableError carries an id and the stack of the place that threw it; for any other
//   exception the id is 0 and the stack is the one of the place that reports it.
// - Three kinds of error arrive: an exception object; an error event (a failure announced as an
//   event that nobody handled: its type, text and error id); any other thrown value (its text
//   form where it has one).
// - A handler that throws is logged and otherwise ignored; without a handler errors are logged.
#include <functional>
#include <stdexcept>
#include <string>

namespace platform::device {

struct ErrorInfo {
    enum class Kind { Exception, Event, Value };
    Kind kind = Kind::Exception;
    // The exception's message; an event's text; a thrown value's text form.
    std::string message;
    // The exception's or the event's error id; 0 for a thrown value.
    int id = 0;
    // An event's type ("ioError", "securityError", ...); empty otherwise.
    std::string eventType;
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
    // For catch (...): the exception being handled, whatever was thrown (a text or a number is
    // reported by its text form).
    static void reportUnknown();
    // An error event that nobody handled.
    static void reportEvent(const std::string& type, const std::string& text, int errorId);
    static void report(const ErrorInfo& info);

    static ErrorInfo describe(const std::exception& error);
    // The calling thread's stack, innermost first, leaving out `skip` frames of its own.
    static std::string currentStack(int skip = 0);
};

}  // namespace platform::device
