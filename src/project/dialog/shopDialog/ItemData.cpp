/*
 * Builds the shop's product table once per service context and hands out its live records by id or
 * by tab. Lookups return shared pointers into that table, so a price refresh is seen by whoever
 * already holds a record. The refresh first copies store texts and prices into the records, then
 * works out the save percents tab by tab. That second step relies on each tab's packs standing in
 * the table from smallest to largest.
 */
#include "project/dialog/shopDialog/ItemData.h"

#include <cmath>
#include <limits>
#include <map>

#include "platform/core/ServiceContext.h"
#include "platform/purchases/PurchaseService.h"

namespace project::dialog::shopDialog {

namespace {
using data::Booster;

// Lays out one, two or three copies of the same picture; a number other than 1 or 2 gets the
// three-copy layout. Later entries in the list are the ones named last, so the three-copy layout
// ends with the larger, higher middle picture.
std::vector<ItemData::Image> copiesOf(Booster b, int copies) {
    const std::string name(data::BoosterOrder::picture(b));
    switch (copies) {
        case 1:
            return {{name, 167, 176, 1.0}};
        case 2:
            return {{name, 128, 184, 0.9}, {name, 206, 168, 0.9}};
        default:
            return {{name, 104, 196, 0.8}, {name, 230, 196, 0.8}, {name, 167, 160, 0.9}};
    }
}

// Builds a single-booster record. The tab comes from the booster, so the packs of one booster
// share a tab and forTab finds them together.
std::shared_ptr<ItemData> pack(const char* id, Booster b, std::int32_t count, double price,
                               double save, int copies) {
    auto r = std::make_shared<ItemData>();
    r->name = id;
    r->price = price;
    r->priceLabel = data::iaps::Purchasable::defaultLabel(price);
    r->count = count;
    r->save = save;
    r->images = copiesOf(b, copies);
    r->tab = data::BoosterOrder::shopTab(b);
    r->booster = b;
    return r;
}

std::vector<std::shared_ptr<ItemData>> defaults() {
    using I = ItemData;
    std::vector<std::shared_ptr<ItemData>> t = {
        pack(I::BOMB1_1, Booster::Bomb, 7, 1.99, 0, 1),
        pack(I::BOMB1_2, Booster::Bomb, 21, 4.99, 17, 2),
        pack(I::BOMB1_3, Booster::Bomb, 70, 14.99, 25, 3),
        pack(I::BOMB2_1, Booster::CrossBomb, 4, 1.99, 0, 1),
        pack(I::BOMB2_2, Booster::CrossBomb, 12, 4.99, 17, 2),
        pack(I::BOMB2_3, Booster::CrossBomb, 40, 14.99, 25, 3),
        pack(I::BOMB3_1, Booster::ColourBomb, 4, 1.99, 0, 1),
        pack(I::BOMB3_2, Booster::ColourBomb, 12, 4.99, 17, 2),
        pack(I::BOMB3_3, Booster::ColourBomb, 40, 14.99, 25, 3),
        pack(I::HAMMER_1, Booster::Hammer, 4, 0.99, 0, 1),
        pack(I::HAMMER_2, Booster::Hammer, 15, 2.99, 20, 2),
        pack(I::HAMMER_3, Booster::Hammer, 60, 9.99, 33, 3),
        pack(I::TIME_1, Booster::ExtraTime, 3, 1.99, 0, 1),
        pack(I::TIME_2, Booster::ExtraTime, 9, 4.99, 17, 2),
        pack(I::TIME_3, Booster::ExtraTime, 20, 9.99, 25, 3),
    };
    // The bundle fills counts, one number per booster, instead of the single count, and leaves
    // booster empty. Its save stays 0 and its images stay empty.
    auto super = std::make_shared<ItemData>();
    super->name = I::SUPER_PROPOSAL;
    super->price = 39.99;
    super->priceLabel = data::iaps::Purchasable::defaultLabel(super->price);
    super->counts = {30, 30, 25, 25, 20};
    super->tab = 6;
    t.push_back(super);
    // Keeps the default tab 0, so forTab does not return it for tabs 1 to 6; it is reached by id
    // or through the whole table.
    auto removeAds = std::make_shared<ItemData>();
    removeAds->name = I::REMOVE_ADS;
    removeAds->price = 2.99;
    removeAds->priceLabel = data::iaps::Purchasable::defaultLabel(removeAds->price);
    t.push_back(removeAds);
    return t;
}

std::vector<std::shared_ptr<ItemData>>& tableSlot() {
    // The local type serves as the key under which the context keeps this table; defaults runs
    // when the Slot is constructed.
    struct Slot {
        std::vector<std::shared_ptr<ItemData>> table = defaults();
    };
    return platform::core::ServiceContext::current().get<Slot>().table;
}

// Returns NaN for an id the store did not list, so callers can tell a missing price from a number.
double storePrice(const std::map<std::string, std::string>& prices, const std::string& id) {
    const auto it = prices.find(id);
    return it == prices.end() ? std::numeric_limits<double>::quiet_NaN()
                              : data::iaps::Purchasable::readStorePrice(it->second);
}
}  // namespace

const std::vector<std::shared_ptr<ItemData>>& ItemData::table() {
    return tableSlot();
}

std::shared_ptr<ItemData> ItemData::getObjectData(const std::string& productId) {
    for (const auto& r : table())
        if (r->name == productId)
            return r;
    return nullptr;
}

// Keeps table order, on which updateFromAppStore depends when it takes the first record as the
// reference pack. An unknown tab gives an empty list.
std::vector<std::shared_ptr<ItemData>> ItemData::forTab(std::int32_t tab) {
    std::vector<std::shared_ptr<ItemData>> out;
    for (const auto& r : table())
        if (r->tab == tab)
            out.push_back(r);
    return out;
}

// Cuts out the first "_sale" wherever it stands: "gfl_bomb1_sale" becomes "gfl_bomb1", and an id
// without it comes back unchanged.
std::string ItemData::baseId(const std::string& productId) {
    std::string id = productId;
    if (const auto at = id.find(SALE_SUFFIX); at != std::string::npos)
        id.erase(at, std::char_traits<char>::length(SALE_SUFFIX));
    return id;
}

// Text and number are updated independently, so a record missing from one map keeps its old value
// for that part alone.
void ItemData::updatePrice(ItemData& record, const std::map<std::string, std::string>& formatted,
                           const std::map<std::string, std::string>& prices) {
    if (const auto label = formatted.find(record.name); label != formatted.end())
        record.priceLabel = label->second;
    const double price = storePrice(prices, record.name);
    // A NaN or zero price leaves the earlier price in place.
    if (!std::isnan(price) && price != 0)
        record.price = price;
}

void ItemData::updateFromAppStore() {
    const auto store = platform::purchases::PurchaseService::shared();
    if (!store)
        return;
    const auto formatted = store->formattedPrices();
    const auto prices = store->prices();
    // The first bomb pack stands for the whole catalogue: without its formatted price the table is
    // left untouched.
    if (!formatted || !prices || !formatted->contains(BOMB1_1))
        return;
    for (const auto& r : table())
        updatePrice(*r, *formatted, *prices);
    // Packs 2 and 3 against pack 1 of the same booster; pack 1, the super proposal and the ad
    // removal keep 0. A missing or zero price gives a save that is not a positive number.
    for (std::int32_t tab = 1; tab <= 5; ++tab) {
        const auto packs = forTab(tab);
        // The indexing below needs a reference pack and two larger ones.
        if (packs.size() != 3)
            continue;
        // Read from the store's map rather than from the record, so a default price is never
        // compared with a store price in another currency.
        const double p1 = storePrice(*prices, packs[0]->name);
        const double c1 = packs[0]->count;
        for (std::size_t k = 1; k < packs.size(); ++k) {
            const double pk = storePrice(*prices, packs[k]->name);
            const double ck = packs[k]->count;
            // Compares the cost per booster with that of pack 1. With 1.99 for 7 and 4.99 for 21
            // the ratio is 83.58 percent, floored to 83, which gives a save of 17. Flooring the
            // ratio rounds the save up. A NaN price carries through and makes the save NaN.
            packs[k]->save = 100 - std::floor(100 * (pk * c1) / (p1 * ck));
        }
    }
}

}  // namespace project::dialog::shopDialog
