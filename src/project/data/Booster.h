#pragma once
// The five boosters, and the one table of the orders and names the outside world gives them.
//
// Every external numbering lists the five in an order of its own: the shop's tabs (1 bomb ...
// 5 extra time), the golden pot's types (1 hammer ... 5 extra time), the economy rows' item
// types (11 bomb ... 15 extra time), the push-sale dialog's items, the deal dialog's bonus
// numbers, the super proposal's counts, the gift names and the bundle fields of a product
// record. Code converts through this table instead of writing the orders again.
//
// Sections: the enumeration; the orders; names and pictures; the save store's counters.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace project::data {

class AppData;

enum class Booster { Hammer, Bomb, CrossBomb, ColourBomb, ExtraTime };

class BoosterOrder {
public:
    BoosterOrder() = delete;
    using Order = std::array<Booster, 5>;

    static constexpr Order ALL = {Booster::Hammer, Booster::Bomb, Booster::CrossBomb,
                                  Booster::ColourBomb, Booster::ExtraTime};
    // Shop tabs 1 to 5 (tab 6 is the super proposal).
    static constexpr Order SHOP_TABS = {Booster::Bomb, Booster::CrossBomb, Booster::ColourBomb,
                                        Booster::Hammer, Booster::ExtraTime};
    // Golden-pot types 1 to 5.
    static constexpr Order POT_TYPES = {Booster::Hammer, Booster::Bomb, Booster::CrossBomb,
                                        Booster::ColourBomb, Booster::ExtraTime};
    // Economy item types ECONOMY_FIRST_TYPE (11) to 15.
    static constexpr std::int32_t ECONOMY_FIRST_TYPE = 11;
    static constexpr Order ECONOMY_TYPES = {Booster::Bomb, Booster::CrossBomb, Booster::ColourBomb,
                                            Booster::Hammer, Booster::ExtraTime};
    // The push-sale dialog's five items, left to right.
    static constexpr Order OFFER_ITEMS = {Booster::Bomb, Booster::CrossBomb, Booster::ColourBomb,
                                          Booster::Hammer, Booster::ExtraTime};
    // The deal dialog's bonus numbers 0 to 4.
    static constexpr Order DEAL_BONUSES = {Booster::Hammer, Booster::Bomb, Booster::CrossBomb,
                                           Booster::ColourBomb, Booster::ExtraTime};
    // The super proposal's five counts, and its row of pictures.
    static constexpr Order SUPER_PROPOSAL = {Booster::Hammer, Booster::Bomb, Booster::CrossBomb,
                                             Booster::ColourBomb, Booster::ExtraTime};
    // Gift lists (the event prizes and chests).
    static constexpr Order GIFTS = {Booster::Bomb, Booster::CrossBomb, Booster::ColourBomb,
                                    Booster::Hammer, Booster::ExtraTime};

    // Position 1.. of a booster in an order, and back (none outside 1 to 5).
    static std::int32_t numberIn(const Order& order, Booster booster, std::int32_t first = 1);
    static std::optional<Booster> atNumber(const Order& order, std::int32_t number,
                                           std::int32_t first = 1);

    static std::int32_t shopTab(Booster b) { return numberIn(SHOP_TABS, b); }
    static std::optional<Booster> fromShopTab(std::int32_t tab) { return atNumber(SHOP_TABS, tab); }
    static std::int32_t potType(Booster b) { return numberIn(POT_TYPES, b); }
    static std::optional<Booster> fromPotType(std::int32_t type) {
        return atNumber(POT_TYPES, type);
    }
    static std::int32_t economyItemType(Booster b) {
        return numberIn(ECONOMY_TYPES, b, ECONOMY_FIRST_TYPE);
    }
    static std::optional<Booster> fromEconomyItemType(std::int32_t type) {
        return atNumber(ECONOMY_TYPES, type, ECONOMY_FIRST_TYPE);
    }

    // "bomb1", "bomb2", "bomb3", "hammer", "time": the gift and remote-configuration names.
    static std::string_view giftName(Booster b);
    static std::optional<Booster> fromGiftName(std::string_view name);
    // The product record's bundle field: "bomb1Count", "bomb2Count", "bomb3Count",
    // "mittenCount", "timeCount".
    static std::string_view bundleField(Booster b);
    // The booster's picture on shop cards and offers: "bomb1", "bomb2", "bomb3",
    // "hammerStrike", "shop_time_icon".
    static std::string_view picture(Booster b);

    // The save store's stock counter of the booster.
    static std::int32_t stock(const AppData& data, Booster b);
    // Adds to it (its change event fires; no write).
    static void addToStock(AppData& data, Booster b, std::int32_t count);
};

}  // namespace project::data
