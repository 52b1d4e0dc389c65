#pragma once
// Raised on the tracker's stage at the end of a check, with the count of registered objects that
// were still alive after the collections.
#include <string>
#include <string_view>

#include "platform/display/Event.h"

class MemoryTrackerGCEvent : public platform::display::Event {
public:
    static constexpr std::string_view GC_COMPLETE = "MemoryTrackerGCEvent::GC_COMPLETE";

    MemoryTrackerGCEvent(std::string_view type, double objectsCount)
        : platform::display::Event(std::string(type)), objectsCount(objectsCount) {}

    double objectsCount;
};
