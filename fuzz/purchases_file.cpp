// The desktop store's two files in the data folder, the price list and the kept purchases:
// whatever they hold, each reader gives a result within its limits or refuses with a reason.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/purchases/DesktopPurchaseService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::purchases::DesktopPurchaseService;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto prices = DesktopPurchaseService::parsePriceList(text, error)) {
        if (prices->size() > DesktopPurchaseService::MAX_PRODUCTS)
            std::abort();
        for (const auto& [id, price] : *prices)
            if (id.empty() || id.size() > DesktopPurchaseService::MAX_ID_CHARS || price < 0 ||
                price > DesktopPurchaseService::MAX_PRICE)
                std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    error.clear();
    if (auto kept = DesktopPurchaseService::parseKept(text, error)) {
        if (kept->kept.size() > DesktopPurchaseService::MAX_KEPT)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
