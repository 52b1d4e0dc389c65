#pragma once
// One log for the whole process: platform code and the game write through here.
#include <functional>
#include <string>
#include <string_view>

namespace platform::core {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    static void write(LogLevel level, std::string_view tag, std::string_view message);
    static void debug(std::string_view tag, std::string_view m) { write(LogLevel::Debug, tag, m); }
    static void info(std::string_view tag, std::string_view m) { write(LogLevel::Info, tag, m); }
    static void warning(std::string_view tag, std::string_view m) { write(LogLevel::Warning, tag, m); }
    static void error(std::string_view tag, std::string_view m) { write(LogLevel::Error, tag, m); }

    // Messages below this level are dropped (default Info).
    static void setMinimumLevel(LogLevel level);
    // Replaces the sink (default: standard error). Tests capture lines with it; nullptr restores.
    using Sink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;
    static void setSink(Sink sink);
};

}  // namespace platform::core
