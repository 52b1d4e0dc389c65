#pragma once
// What the framework needs of an animated display object (a movie of the animation runtime):
// it can be stopped and it may carry its two events. The clock it plays on reaches it as a
// platform::tween::Animatable (a movie is both a display object and an animatable).
#include <memory>

#include "orrinFramework/util/EventSender.h"

namespace orrinFramework::interfaces {

class IMovie {
public:
    virtual ~IMovie() = default;
    // Returns the movie, so calls chain.
    virtual IMovie& stop() = 0;
    // Either may be null: a movie factory drops the end event when nobody listens.
    virtual std::shared_ptr<util::EventSender> labelPassed() const = 0;
    virtual std::shared_ptr<util::EventSender> completeEvent() const = 0;
};

}  // namespace orrinFramework::interfaces
