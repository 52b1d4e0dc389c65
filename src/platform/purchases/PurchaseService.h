#pragma once
// In-app purchases as a phone's store offers them: a purchase flow started for a product id
// whose outcome (success, failure, cancellation) is reported later, the product details
// (prices as the player's currency shows them, and the numeric prices), a flag for a purchase
// in progress, and the store's keeping of each successful purchase until the game says it has
// safely granted it. A success the game has not confirmed is reported again (at the next start,
// through deliverUnconfirmed), so a purchase is never lost; the purchase id lets the game tell
// a repeated report from a new purchase. The game reaches it through shared(); without one the
// platform has no store.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::purchases {

enum class PurchaseOutcome { Success, Failure, Cancelled };

struct PurchaseReport {
    std::string productId;
    PurchaseOutcome outcome = PurchaseOutcome::Failure;
    // The store's id of a successful purchase (what confirm takes); empty otherwise.
    std::string purchaseId;
    // A success kept from before, reported again.
    bool redelivered = false;
};

class PurchaseService {
public:
    using Listener = std::function<void(const PurchaseReport&)>;

    virtual ~PurchaseService() = default;

    // Where the reports go (one listener; a new one replaces the old).
    virtual void setListener(Listener listener) = 0;
    // Starts the purchase flow; exactly one report follows (none when no listener is set). One
    // asked while another is in progress is ignored.
    virtual void purchase(const std::string& productId, const std::string& extraParameters) = 0;
    // Product id to the price text in the player's currency; none until the product details
    // have loaded.
    virtual std::optional<std::map<std::string, std::string>> formattedPrices() const = 0;
    // Product id to the numeric price, as text the way the store gives it; none likewise.
    virtual std::optional<std::map<std::string, std::string>> prices() const = 0;
    // A number as a price text in the device's currency format.
    virtual std::string formatPrice(double price) const = 0;
    // From the start of a purchase until the store has finished it.
    virtual bool isPurchaseInProgress() const = 0;
    // The game has written the goods of that purchase: the store forgets it.
    virtual void confirm(const std::string& purchaseId) = 0;
    // Reports every kept success not yet confirmed again, marked redelivered.
    virtual void deliverUnconfirmed() = 0;

    static std::shared_ptr<PurchaseService> shared();
    static void setShared(std::shared_ptr<PurchaseService> service);
};

}  // namespace platform::purchases
