#pragma once
// The developer log facade: every writing operation is switched off in this game and returns at
// once; only the stack-trace reader and the buffer helpers do anything.
#include <string>

namespace project::util {

class Log {
public:
    Log() = delete;

    static constexpr bool TRACE_ALL_LOGS = false;
    static constexpr bool LOG_PASSED_TIME = false;

    static inline std::string traceMessages = "\u25CF \u2022 DEV LOGS \u2022 \u25CF";

    static void dev(const std::string&, bool = true) {}
    static void showDevDialog(const std::string& message = "") {
        if (!message.empty())
            dev("\u2022 " + message);
    }
    template <typename... Args>
    static void traceYellow(Args&&...) {}
    template <typename... Args>
    static void traceGreen(Args&&...) {}
    template <typename... Args>
    static void traceRed(Args&&...) {}
    template <typename... Args>
    static void traceBlue(Args&&...) {}
    template <typename... Args>
    static void traceTemp(Args&&...) {}
    template <typename... Args>
    static void traceError(Args&&...) {}
    static void timePassed(const std::string&, const void* = nullptr) {}
    static void stacktrace(int = 7) {}
    // The calling stack, one frame a line, the caller's frame first, at most maxLines lines.
    static std::string getStacktrace(int maxLines = 7);
    static void clearDevLogs() { traceMessages = DEFAULT_DEV_LOG_TEXT; }
    static void clearDevLogsFirstLine() {
        auto p = traceMessages.find('\n');
        traceMessages = p == std::string::npos ? std::string() : traceMessages.substr(p + 1);
    }
    static bool isGameInPelkPC() { return false; }

private:
    static constexpr const char* DEFAULT_DEV_LOG_TEXT = "\u25CF \u2022 DEV LOGS \u2022 \u25CF";
};

}  // namespace project::util
