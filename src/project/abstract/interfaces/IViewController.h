#pragma once
// One step of a user flow (a sequence of dialogs and actions): started once, it announces its
// end through `completed`.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/interfaces/IDisposable.h"

namespace project::abstract::interfaces {

class IViewController : public IDisposable {
public:
    virtual void start() = 0;
    // Raised with no argument; the sender is the step (as IViewController).
    virtual const std::shared_ptr<orrinFramework::util::EventSender>& completed() const = 0;
};

}  // namespace project::abstract::interfaces
