/*
 * Unlinks Apple locally without a cloud call and does nothing when there is no store; teardown
 * runs once, ending both events before the base controller.
 */
#include "project/cloud/appleSignIn/AppleSignInFacade.h"

#include "project/data/AppData.h"

namespace project::cloud::appleSignIn {

void AppleSignInFacade::disconnect() {
    if (const auto& data = appData()) {
        data->appleUserId = "";
        data->appleActive = false;
        data->write();
    }
}

void AppleSignInFacade::destroy() {
    if (isDisposed)
        return;
    successConnectToAppleEvent->destroy();
    errorConnectToAppleEvent->destroy();
    Controller::destroy();
}

}  // namespace project::cloud::appleSignIn
