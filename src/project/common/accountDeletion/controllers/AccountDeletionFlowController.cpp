/*
 * Runs the request flow as a chain of child controllers, where the outcome event of one step opens
 * the next: explanation, request, then confirmation or the no-internet window. Cancelling and the
 * no-internet window lead to finish(), which only completes the flow, while the confirmation leads
 * to end(), which also terminates the application. The terminator is added before the other steps
 * so that its scheduler can be prepared long before end() needs it.
 */
#include "project/common/accountDeletion/controllers/AccountDeletionFlowController.h"

#include "orrinFramework/managers/DeviceNetworkManager.h"
#include "project/common/accountDeletion/AccountDeletionManager.h"
#include "project/common/accountDeletion/controllers/AccountDeletionAppTerminate.h"
#include "project/common/accountDeletion/controllers/AccountDeletionConfirmDialogController.h"
#include "project/common/accountDeletion/controllers/AccountDeletionInfoDialogController.h"
#include "project/common/accountDeletion/controllers/AccountDeletionRequestDialogController.h"
#include "project/dialog/NoInternetDialogController.h"

namespace project::common::accountDeletion::controllers {

std::function<void()> AccountDeletionFlowController::guarded(
    void (AccountDeletionFlowController::*member)()) {
    // The weak pointer keeps a listener stored in a child step from owning the flow, which would
    // form a cycle. The raw this is used only after the lock succeeds, and the locked pointer
    // holds the flow alive during the call. weak_from_this() needs the flow to be owned by a
    // shared_ptr already, as create() ensures.
    std::weak_ptr<BaseViewController> weak = weak_from_this();
    return [weak, this, member] {
        if (auto alive = weak.lock(); alive && !alive->isDisposed())
            (this->*member)();
    };
}

void AccountDeletionFlowController::finish() {
    complete();
}

template <class Step>
std::shared_ptr<Step> AccountDeletionFlowController::addStep(std::shared_ptr<Step> step,
                                                             std::function<void()> onDone) {
    step->completed()->addListener(onDone);
    addController(step);
    return step;
}

void AccountDeletionFlowController::onStart() {
    _terminator = std::make_shared<AccountDeletionAppTerminate>();
    addController(_terminator);
    openInfo();
}

void AccountDeletionFlowController::openInfo() {
    auto info = std::make_shared<AccountDeletionInfoDialogController>();
    info->deletionSelected()->addListener(guarded(&AccountDeletionFlowController::openRequest));
    info->canceled()->addListener(guarded(&AccountDeletionFlowController::finish));
    addController(info);
}

void AccountDeletionFlowController::openRequest() {
    auto request = std::make_shared<AccountDeletionRequestDialogController>();
    request->deletionRequested()->addListener(
        guarded(&AccountDeletionFlowController::onDeletionRequested));
    request->canceled()->addListener(guarded(&AccountDeletionFlowController::finish));
    // Kept so that onDeletionRequested() can remove this step before it adds the next one.
    _request = request;
    addController(request);
}

void AccountDeletionFlowController::onDeletionRequested() {
    // The request step goes; its window closes by itself.
    if (_request)
        removeController(_request);
    _request.reset();
    // The network is tested when the player confirms, not when the flow opens. The confirmation is
    // added right after sendDeletionRequest() returns and does not wait for any reply from the
    // cloud.
    if (orrinFramework::managers::DeviceNetworkManager::instance().isReachable()) {
        AccountDeletionManager::getInstance().sendDeletionRequest();
        addStep(std::make_shared<AccountDeletionConfirmDialogController>(),
                guarded(&AccountDeletionFlowController::end));
    } else {
        // Nothing is sent and the application keeps running.
        addStep(std::make_shared<dialog::NoInternetDialogController>(),
                guarded(&AccountDeletionFlowController::finish));
    }
}

void AccountDeletionFlowController::end() {
    // The local copy keeps the terminator usable after complete(), since a dispose() triggered by
    // the completion clears the field.
    auto terminator = _terminator;
    complete();
    if (terminator)
        terminator->terminate();
}

void AccountDeletionFlowController::dispose() {
    _request.reset();
    BaseViewController::dispose();
    _terminator.reset();
}

}  // namespace project::common::accountDeletion::controllers
