/*
 * Holds the three push-sale packs in a table kept by the service context and refreshes their
 * prices from the store. Lookups return the table's own records, so a later refresh changes what
 * their holders see. The refresh touches only price texts and prices; the bundle counts, the
 * discount and the text id stay as built.
 */
#include "project/dialog/shopDialog/PushSalesDiamondItemData.h"

#include <cmath>

#include "platform/core/ServiceContext.h"
#include "platform/purchases/PurchaseService.h"

namespace project::dialog::shopDialog {

namespace {
// The bundle is fixed here, so packs differ only in id, price, discount and text. The id goes into
// both name, used for lookups, and product.
std::shared_ptr<PushSalesDiamondItemData> pack(const char* id, double price, double discount,
                                               const char* text) {
    auto r = std::make_shared<PushSalesDiamondItemData>();
    r->name = id;
    r->product = id;
    r->price = price;
    r->priceLabel = data::iaps::Purchasable::defaultLabel(price);
    r->bomb1Count = 7;
    r->bomb2Count = 4;
    r->bomb3Count = 4;
    r->mittenCount = 8;
    r->timeCount = 3;
    r->discount = discount;
    r->text = text;
    return r;
}

std::vector<std::shared_ptr<PushSalesDiamondItemData>>& tableSlot() {
    using P = PushSalesDiamondItemData;
    // The local type is the context's key for this table, which is filled when the Slot is
    // constructed.
    struct Slot {
        std::vector<std::shared_ptr<P>> table = {
            pack(P::PUSH_SALES_PACK_1, 2.99, 70, "limited_offer_desc_1"),
            pack(P::PUSH_SALES_PACK_2, 1.99, 80, "limited_offer_desc_2"),
            pack(P::PUSH_SALES_PACK_3, 0.99, 90, "limited_offer_desc_3"),
        };
    };
    return platform::core::ServiceContext::current().get<Slot>().table;
}
}  // namespace

const std::vector<std::shared_ptr<PushSalesDiamondItemData>>& PushSalesDiamondItemData::table() {
    return tableSlot();
}

std::shared_ptr<PushSalesDiamondItemData> PushSalesDiamondItemData::getObjectData(
    const std::string& productId) {
    for (const auto& r : table())
        if (r->name == productId)
            return r;
    return nullptr;
}

void PushSalesDiamondItemData::updateFromAppStore() {
    const auto store = platform::purchases::PurchaseService::shared();
    if (!store)
        return;
    const auto formatted = store->formattedPrices();
    // The first pack's formatted price serves as the sign that the store has details to offer.
    if (!formatted || !formatted->contains(PUSH_SALES_PACK_1))
        return;
    const auto prices = store->prices();
    for (const auto& r : table()) {
        if (const auto label = formatted->find(r->name); label != formatted->end())
            r->priceLabel = label->second;
        // Price texts can be updated even when the numeric prices are absent, so this check sits
        // inside the loop.
        if (!prices)
            continue;
        const auto numeric = prices->find(r->name);
        const double price = numeric == prices->end()
                                 ? NAN
                                 : data::iaps::Purchasable::readStorePrice(numeric->second);
        // A missing or zero price keeps the earlier number, while the price text may already have
        // changed.
        if (!std::isnan(price) && price != 0)
            r->price = price;
    }
}

}  // namespace project::dialog::shopDialog
