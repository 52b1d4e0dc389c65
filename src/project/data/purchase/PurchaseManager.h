#pragma once
// The entry point of every purchase: the buy steps that each buy button follows (the warning
// while the store has a purchase in progress; otherwise the game blocker, then the store's
// purchase flow) and the hand-over of a product id to the store. The outcome comes back later
// through PurchaseGrant.
#include <functional>
#include <string>

namespace project::data::purchase {

class PurchaseManager {
public:
    // A class of static members only: constructing it fails with "Static class".
    PurchaseManager();

    // Hands the product id to the store's purchase flow and returns at once. Without a store
    // the purchase fails at once (its failure message shows).
    static void purchase(const std::string& productId,
                         const std::string& additionalParameters = "");
    static bool isPurchaseInProgress();

    // The buy steps. While a purchase is in progress: the warning ("warning",
    // "transaction_incomplete_message") on the current screen, and false. Otherwise the game
    // blocker, then beforePurchase (the shop marks itself as the dialog to close), then the
    // purchase, and true.
    static bool buy(const std::string& productId, const std::function<void()>& beforePurchase = {});
};

}  // namespace project::data::purchase
