/*
 * Chooses one of three paths at start from the manager's two tests: carry out a due deletion, ask
 * about a pending one, or complete at once when there is none. Paths that end the application meet
 * in end(), which calls the terminator and then completes the flow. The application runs on only
 * when nothing is pending, when the player cancels with a network, or when no scheduler is
 * available.
 */
#include "project/common/accountDeletion/controllers/AccountDeletionRestartFlowController.h"

#include "orrinFramework/managers/DeviceNetworkManager.h"
#include "project/common/accountDeletion/AccountDeletionManager.h"
#include "project/common/accountDeletion/controllers/AccountDeletionAppTerminate.h"
#include "project/common/accountDeletion/controllers/AccountDeletionCompleteFlowController.h"
#include "project/common/accountDeletion/controllers/AccountDeletionRestartDialogController.h"
#include "project/dialog/NoInternetDialogController.h"

namespace project::common::accountDeletion::controllers {

namespace {
// Read afresh on each call, so a cancel is judged by the network at the moment of the tap, not at
// the start of the flow.
bool online() {
    return orrinFramework::managers::DeviceNetworkManager::instance().isReachable();
}
}  // namespace

template <class Step>
void AccountDeletionRestartFlowController::addStep(
    std::shared_ptr<Step> step, void (AccountDeletionRestartFlowController::*onDone)()) {
    std::weak_ptr<BaseViewController> weak = weak_from_this();
    // The listener is added before the controller, so a step that completes while it is being
    // added is still noticed. The weak pointer guards the raw this and avoids an ownership cycle
    // through the step.
    step->completed()->addListener(std::function<void()>([weak, this, onDone] {
        if (auto alive = weak.lock(); alive && !alive->isDisposed())
            (this->*onDone)();
    }));
    addController(step);
}

void AccountDeletionRestartFlowController::onStart() {
    _terminator = std::make_shared<AccountDeletionAppTerminate>();
    addController(_terminator);
    auto& manager = AccountDeletionManager::getInstance();
    // This test must come first, because a due request also passes restartDialogAvailable(). A
    // request made on 1 March is 14 days old on 15 March and gets the dialog; on 16 March it is 15
    // days old and is carried out.
    if (manager.completeDeletionAvailable()) {
        if (online())
            addStep(std::make_shared<AccountDeletionCompleteFlowController>(),
                    &AccountDeletionRestartFlowController::end);
        else
            openNoInternetThenEnd();
        return;
    }
    if (manager.restartDialogAvailable()) {
        auto restart = std::make_shared<AccountDeletionRestartDialogController>();
        std::weak_ptr<BaseViewController> weak = weak_from_this();
        restart->deletionConfirmed()->addListener(std::function<void()>([weak, this] {
            if (auto alive = weak.lock(); alive && !alive->isDisposed())
                onKeep();
        }));
        restart->deletionCanceled()->addListener(std::function<void()>([weak, this] {
            if (auto alive = weak.lock(); alive && !alive->isDisposed())
                onCancel();
        }));
        addController(restart);
        return;
    }
    complete();
}

void AccountDeletionRestartFlowController::openNoInternetThenEnd() {
    addStep(std::make_shared<dialog::NoInternetDialogController>(),
            &AccountDeletionRestartFlowController::end);
}

void AccountDeletionRestartFlowController::onKeep() {
    // The request stays pending.
    end();
}

void AccountDeletionRestartFlowController::onCancel() {
    if (online()) {
        // Discarded before the flow completes, so whoever reacts to the completion finds the
        // request already cancelled.
        AccountDeletionManager::getInstance().discardDeletionRequest();
        complete();
        return;
    }
    // Nothing is decided offline: the request stays, and the application ends.
    openNoInternetThenEnd();
}

void AccountDeletionRestartFlowController::end() {
    // The copy holds the terminator through the call even if dispose() clears the field meanwhile.
    // Without a scheduler terminate() completes its own step at once, so the flow checks that it
    // has not been disposed before completing itself.
    auto terminator = _terminator;
    if (terminator)
        terminator->terminate();
    if (!isDisposed())
        complete();
}

void AccountDeletionRestartFlowController::dispose() {
    BaseViewController::dispose();
    _terminator.reset();
}

}  // namespace project::common::accountDeletion::controllers
