#pragma once
// The platform's Apple sign-in hook. This platform offers no Apple sign-in: the facade reports
// no support, its sign-in does nothing, and disconnect only clears the local Apple fields.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/Controller.h"

namespace project::cloud::appleSignIn {

class AppleSignInFacade : public abstract::Controller {
public:
    // No argument.
    std::shared_ptr<orrinFramework::util::EventSender> successConnectToAppleEvent =
        orrinFramework::util::EventSender::create(this);
    // With the error text (std::string).
    std::shared_ptr<orrinFramework::util::EventSender> errorConnectToAppleEvent =
        orrinFramework::util::EventSender::create(this);

    virtual bool isSupported() const { return false; }
    // The platform's sign-in; nothing happens where there is none.
    virtual void trySignIn() {}
    // Clears appleUserId and appleActive and writes the store.
    virtual void disconnect();
    void destroy() override;
};

}  // namespace project::cloud::appleSignIn
