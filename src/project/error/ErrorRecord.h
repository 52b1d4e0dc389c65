#pragma once
// One error report as the error handler reports, compares and queues it, and as the waiting
// queue of the save record (key "localErrorsVector") stores it.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace project::error {

struct ErrorRecord {
    // The id that means "none": the largest 32-bit signed integer.
    static constexpr std::int32_t NO_ID = 2147483647;

    std::string message;
    std::int32_t id = NO_ID;
    std::string name;
    // The stack trace; for a native crash, the crash report text.
    std::string stack;
    // The context text; for a native crash, the crash reason.
    std::string description;

    // Same id, name, message and stack (the context is not compared).
    bool sameErrorAs(const ErrorRecord& other) const {
        return id == other.id && name == other.name && message == other.message &&
               stack == other.stack;
    }

    nlohmann::json toObject() const {
        return {{"message", message},
                {"id", id},
                {"name", name},
                {"stack", stack},
                {"description", description}};
    }
    // Nothing for a value that is not a map; missing fields read as empty (the id as none).
    static std::optional<ErrorRecord> fromObject(const nlohmann::json& map);
};

}  // namespace project::error
