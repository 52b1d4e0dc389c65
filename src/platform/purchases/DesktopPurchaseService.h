#pragma once
// The desktop stand-in of a phone's store. Prices come from a price list in the data folder
// ("prices.json": product id to price in US dollars; written with the game's defaults when
// missing, so a tester can edit it); each purchase shows a purchase card (buy, fail, cancel:
// the shell shows it as a native action sheet, tests script it). A bought purchase is kept on
// disk ("purchases.json") until the game confirms its grant, and reported again by
// deliverUnconfirmed at the next start, so a purchase survives a crash between the store's
// answer and the game's write.
//
// Both files are outside input: each is read within limits (size, entries, id length, price
// range); a price list that breaks them is ignored for the defaults, and a purchases file that
// breaks them is set aside (renamed with ".bad") and logged.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/purchases/PurchaseService.h"

namespace platform::device {
class AlertService;
}

namespace platform::purchases {

class DesktopPurchaseService final : public PurchaseService,
                                     public std::enable_shared_from_this<DesktopPurchaseService> {
public:
    enum class CardChoice { Buy, Fail, Cancel };
    // Shown for each purchase with the product id and its price text; answers once.
    using Card = std::function<void(const std::string& productId, const std::string& priceText,
                                    std::function<void(CardChoice)> answer)>;
    static constexpr const char* CARD_TITLE = "Store";
    static constexpr const char* CARD_BUY = "Buy";
    static constexpr const char* CARD_FAIL = "Fail the purchase";
    static constexpr const char* CARD_CANCEL = "Cancel";
    // The purchase card as a native action sheet: buy, fail, then cancel. Nothing shown
    // answers a failure.
    static Card alertCard(std::shared_ptr<device::AlertService> alerts);

    static constexpr const char* PRICE_LIST_FILE = "prices.json";
    static constexpr const char* PURCHASES_FILE = "purchases.json";
    static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;
    static constexpr std::size_t MAX_PRODUCTS = 256;
    static constexpr std::size_t MAX_KEPT = 256;
    static constexpr std::size_t MAX_ID_CHARS = 64;
    static constexpr double MAX_PRICE = 100000;

    // folder: where both files live; defaultPrices: the catalogue with its prices, used and
    // written when the folder has no price list.
    DesktopPurchaseService(std::filesystem::path folder,
                           std::map<std::string, double> defaultPrices, Card card);

    void setListener(Listener listener) override { _listener = std::move(listener); }
    void purchase(const std::string& productId, const std::string& extraParameters) override;
    std::optional<std::map<std::string, std::string>> formattedPrices() const override;
    std::optional<std::map<std::string, std::string>> prices() const override;
    std::string formatPrice(double price) const override;
    bool isPurchaseInProgress() const override { return _inProgress; }
    void confirm(const std::string& purchaseId) override;
    void deliverUnconfirmed() override;

    struct Kept {
        std::string id;
        std::string productId;
    };
    const std::vector<Kept>& kept() const { return _kept; }
    const std::map<std::string, double>& priceList() const { return _prices; }

    // The readers of the two files (also for the fuzz program): none when the text breaks the
    // limits or the format.
    static std::optional<std::map<std::string, double>> parsePriceList(const std::string& text,
                                                                       std::string& error);
    struct KeptFile {
        std::uint64_t next = 1;
        std::vector<Kept> kept;
    };
    static std::optional<KeptFile> parseKept(const std::string& text, std::string& error);

private:
    void loadPrices(const std::map<std::string, double>& defaults);
    void loadKept();
    bool saveKept() const;
    void onChoice(const std::string& productId, CardChoice choice);
    void report(PurchaseReport report);

    std::filesystem::path _folder;
    std::map<std::string, double> _prices;
    Card _card;
    Listener _listener;
    bool _inProgress = false;
    std::uint64_t _next = 1;
    std::vector<Kept> _kept;
};

}  // namespace platform::purchases
