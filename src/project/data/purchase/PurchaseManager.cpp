/*
 * Starts purchases and guards against two at once. buy checks with the store, raises the blocker,
 * runs the caller's hook and passes the id on through purchase; the result is not returned but
 * arrives later as a report to PurchaseGrant, which also removes the blocker.
 */
#include "project/data/purchase/PurchaseManager.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/purchases/PurchaseService.h"
#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/data/purchase/PurchaseGrant.h"
#include "project/dialog/InfoDialog.h"
#include "project/localization/Language.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"

namespace project::data::purchase {

PurchaseManager::PurchaseManager() {
    throw std::logic_error("Static class");
}

void PurchaseManager::purchase(const std::string& productId,
                               const std::string& additionalParameters) {
    const auto store = platform::purchases::PurchaseService::shared();
    // The failure is reported as if a store had sent it, so it takes the usual path that removes
    // the blocker and shows the message. The purchase id is empty, as there is nothing to confirm.
    if (!store) {
        platform::core::Log::warning("PurchaseManager", "no store: " + productId + " fails");
        PurchaseGrant::current().onStoreReport(
            {productId, platform::purchases::PurchaseOutcome::Failure, "", false});
        return;
    }
    store->purchase(productId, additionalParameters);
}

bool PurchaseManager::isPurchaseInProgress() {
    const auto store = platform::purchases::PurchaseService::shared();
    return store && store->isPurchaseInProgress();
}

bool PurchaseManager::buy(const std::string& productId,
                          const std::function<void()>& beforePurchase) {
    auto& app = app::Application::instance();
    if (isPurchaseInProgress()) {
        auto warning = dialog::Dialog::create<dialog::InfoDialog>(
            localization::Language::getText("warning"),
            localization::Language::getText("transaction_incomplete_message"), false);
        if (app.screenManager && app.screenManager->currentScreen)
            app.screenManager->currentScreen->addDialog(warning);
        return false;
    }
    // The blocker must be up before purchase runs: without a store the failure is handled inside
    // that call, and a blocker created afterwards would stay.
    if (app.gameBlocker)
        app.gameBlocker->createBlock();
    if (beforePurchase)
        beforePurchase();
    purchase(productId);
    return true;
}

}  // namespace project::data::purchase
