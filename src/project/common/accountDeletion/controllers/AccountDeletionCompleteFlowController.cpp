/*
 * Starts the complete deletion through AccountDeletionManager, waits for its
 * playerDeletionCompleted event, then shows a one-button alert and completes when that closes. The
 * listener is attached before the deletion starts and removed on the first event or on dispose(),
 * whichever comes first. The alert service sits in a slot of the current ServiceContext, so
 * instances running in the same context share it.
 */
#include "project/common/accountDeletion/controllers/AccountDeletionCompleteFlowController.h"

#include "platform/core/ServiceContext.h"
#include "platform/device/AlertService.h"
#include "platform/device/SdlAlertService.h"
#include "project/abstract/Controller.h"
#include "project/common/accountDeletion/AccountDeletionManager.h"

namespace project::common::accountDeletion::controllers {

namespace {
struct AlertSlot {
    std::shared_ptr<platform::device::AlertService> alerts;
};
}  // namespace

void AccountDeletionCompleteFlowController::setAlertService(
    std::shared_ptr<platform::device::AlertService> alerts) {
    platform::core::ServiceContext::current().get<AlertSlot>().alerts = std::move(alerts);
}

std::shared_ptr<platform::device::AlertService>
AccountDeletionCompleteFlowController::alertService() {
    auto& slot = platform::core::ServiceContext::current().get<AlertSlot>();
    // The default is stored on first use, so later calls return the same pointer until
    // setAlertService() replaces it.
    if (!slot.alerts)  // the desktop's alerts live for the process; this only borrows them
        slot.alerts = std::shared_ptr<platform::device::AlertService>(
            &platform::device::SdlAlertService::shared(), [](platform::device::AlertService*) {});
    return slot.alerts;
}

void AccountDeletionCompleteFlowController::onStart() {
    auto& manager = AccountDeletionManager::getInstance();
    // The sender is kept so that the listener is later removed from the object it was added to.
    // Listening comes first because an erase that finishes inside deleteAccountCompletely() would
    // otherwise go unnoticed.
    _listened = manager.playerDeletionCompleted;
    _listened->addListener(this, &AccountDeletionCompleteFlowController::onPlayerDeleted);
    manager.deleteAccountCompletely();
}

void AccountDeletionCompleteFlowController::onPlayerDeleted() {
    stopListening();
    if (isDisposed())
        return;
    using abstract::Controller;
    platform::device::AlertRequest request{Controller::getText("account_deletion_data_title"),
                                           Controller::getText("account_deletion_data_desc"),
                                           {Controller::getText("ok_txt")}};
    // The alert can outlive this controller, so its callback holds only a weak pointer and does
    // nothing once the controller is gone or disposed.
    std::weak_ptr<BaseViewController> weak = weak_from_this();
    const bool shown = alertService()->show(request, [weak](int) {
        if (auto self = weak.lock(); self && !self->isDisposed())
            static_cast<AccountDeletionCompleteFlowController&>(*self).complete();
    });
    if (!shown)
        complete();
}

void AccountDeletionCompleteFlowController::stopListening() {
    if (_listened)
        _listened->removeListener(this, &AccountDeletionCompleteFlowController::onPlayerDeleted);
    // The reset makes a second call, such as dispose() after the event, do nothing.
    _listened.reset();
}

void AccountDeletionCompleteFlowController::dispose() {
    stopListening();
    BaseViewController::dispose();
}

}  // namespace project::common::accountDeletion::controllers
