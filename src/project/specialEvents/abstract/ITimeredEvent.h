#pragma once
// An event that repeats in fixed periods measured from a start time.
#include <cstdint>

namespace project::specialEvents::abstract {

class ITimeredEvent {
public:
    virtual ~ITimeredEvent() = default;
    // Milliseconds until the next period begins (before the first start: until that start).
    virtual double TimeForNewMs() const = 0;
    // Milliseconds left in the active window of the current period; 0 outside it.
    virtual double TimeLeftMs() const = 0;
    // The current period counted from 1; 0 before the first start.
    virtual std::int32_t CurrentIteration() const = 0;
    // Now lies inside the active window of the current period.
    virtual bool IsEventValid() const = 0;
    // Recomputes the four values above from the clock.
    virtual void updateData() = 0;
};

}  // namespace project::specialEvents::abstract
