#pragma once
// Where a finished purchase becomes goods: the shell's handling of the store's reports
// (successes granted while the application is active, failures answered with the failure
// message) and the grant itself, in its fixed order of steps: the goods into the booster
// stock, ads off, what is on screen refreshed, the purchase logged to the cloud.
//
// A purchase is never lost nor granted twice: the store keeps a success until confirm() after
// the grant's store write succeeded, and reports an unconfirmed one again at the next start;
// the grant writes the purchase's id into the save store with its goods, so a repeated report
// of a purchase already granted is only confirmed. It works with no dialog open (the shop's
// itemPurchased forwards here).
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "platform/purchases/PurchaseService.h"

namespace project::dialog {
class Dialog;
}

namespace project::data::purchase {

class PurchaseGrant {
public:
    // The service of this process (in its service context).
    static PurchaseGrant& current();

    // Raised without argument at the start of every grant.
    static inline const std::shared_ptr<orrinFramework::util::EventSender> onPurchaseSucceeded =
        orrinFramework::util::EventSender::create();
    // Raised with the failure message (a std::shared_ptr<dialog::Dialog>, an InfoDialog already
    // on the current screen) after a failed or cancelled purchase.
    static inline const std::shared_ptr<orrinFramework::util::EventSender> onPurchaseFailed =
        orrinFramework::util::EventSender::create();

    // The ids the grant logs for the golden pot and its rows.
    static constexpr const char* GOLDEN_POT_ID = "gfl_golden_pot";
    static constexpr double GOLDEN_POT_PRICE = 9.99;
    static constexpr const char* GOLDEN_POT_LOCATION = "golden_pot";
    // How many granted purchase ids the save store keeps.
    static constexpr std::size_t LEDGER_SIZE = 100;

    // Listens to the store and to the application's trips to the background, then has the
    // store report its unconfirmed successes again. Once the save store has been read.
    void attach(std::shared_ptr<platform::purchases::PurchaseService> store);
    // The process's store: the one set already (a test's), else the desktop store over the
    // data folder with the catalogue's default prices, made and set as the shared one.
    static std::shared_ptr<platform::purchases::PurchaseService> startStore();
    // The 26 products of the catalogue with their default prices (a deal's variant at its
    // product's price).
    static std::map<std::string, double> defaultPrices();
    void detach();

    // The shell's handling of one report: a success is granted at once while the application
    // is active, else when it comes back; a failure or cancellation likewise removes the
    // blocker, opens "purchase_failed" with "purchase_failed_desc1" (failure) or
    // "purchase_failed_desc2" (cancellation) and raises onPurchaseFailed with that message.
    void onStoreReport(const platform::purchases::PurchaseReport& report);

    // The grant of one purchase (purchaseId: the store's id, empty when unknown).
    void grant(const std::string& productId, const std::string& purchaseId = "");

    // The shop dialog that started the running purchase; the grant closes it.
    std::weak_ptr<dialog::Dialog> visibleShop;
    // Whether the application is in the background (reports wait).
    bool isInBackground() const { return _inBackground; }

private:
    void runPending();
    void answerFailure(const platform::purchases::PurchaseReport& report);
    void confirm(const std::string& purchaseId);

    std::shared_ptr<platform::purchases::PurchaseService> _store;
    std::deque<platform::purchases::PurchaseReport> _pending;
    bool _inBackground = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace project::data::purchase
