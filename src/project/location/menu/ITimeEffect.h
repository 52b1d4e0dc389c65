#pragma once
// What the countdown holds a refill overlay by: it tells the countdown when it has fully
// appeared (the refill may start) and when it has gone (counting may resume).
#include <memory>

#include "orrinFramework/util/EventSender.h"

namespace project::location::menu {

class ITimeEffect {
public:
    using EventPtr = std::shared_ptr<orrinFramework::util::EventSender>;
    virtual ~ITimeEffect() = default;

    // Starts going away; disappearedEvent follows at its end.
    virtual void removeTimeEffect() = 0;
    // Raised once, without an argument.
    virtual const EventPtr& appearedEvent() const = 0;
    virtual const EventPtr& disappearedEvent() const = 0;
    // The engine-element flag: the countdown sets it once the overlay has gone.
    virtual bool shouldDestroy() const = 0;
    virtual void setShouldDestroy(bool value) = 0;
};

}  // namespace project::location::menu
