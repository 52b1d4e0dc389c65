#pragma once
// Raised on the tracker's stage when a second object of a kind that must exist once is
// registered under a label already in use.
#include <string>
#include <string_view>

#include "platform/display/Event.h"

class MemoryTrackerEvent : public platform::display::Event {
public:
    static constexpr std::string_view INSTANCE_EXISTS = "MemoryTrackerEvent_INSTANCE_EXISTS_EVENT";

    MemoryTrackerEvent(std::string_view type, std::string instanceClass)
        : platform::display::Event(std::string(type)), instanceClass(std::move(instanceClass)) {}

    // The label that was already registered.
    std::string instanceClass;
};
