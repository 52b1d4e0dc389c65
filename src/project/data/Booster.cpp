/*
 * Maps boosters to and from the numbers, names and stock counters used elsewhere. Names, pictures
 * and stock go through one constant table indexed by the enumeration value, while number
 * conversions work on whichever order the caller passes. A booster without a table row gives an
 * empty name, zero stock or no change, not an error.
 */
#include "project/data/Booster.h"

#include <iterator>

#include "project/data/AppData.h"

namespace project::data {

namespace {

// What each booster is called outside and where the save store counts it, in the order of
// the enumeration.
struct Facts {
    Booster booster;
    std::string_view gift;
    std::string_view bundleField;
    std::string_view picture;
    // Member pointers let stock and addToStock serve every booster without a switch.
    std::int32_t (AppData::*count)() const;
    void (AppData::*setCount)(std::int32_t);
};

constexpr Facts FACTS[] = {
    {Booster::Hammer, "hammer", "mittenCount", "hammerStrike", &AppData::hammerCount,
     &AppData::setHammerCount},
    {Booster::Bomb, "bomb1", "bomb1Count", "bomb1", &AppData::bomb1Count, &AppData::setBomb1Count},
    {Booster::CrossBomb, "bomb2", "bomb2Count", "bomb2", &AppData::bomb2Count,
     &AppData::setBomb2Count},
    {Booster::ColourBomb, "bomb3", "bomb3Count", "bomb3", &AppData::bomb3Count,
     &AppData::setBomb3Count},
    {Booster::ExtraTime, "time", "timeCount", "shop_time_icon", &AppData::timeCount,
     &AppData::setTimeCount},
};
// Compares lengths only; a row in the wrong place is caught at run time by the booster check in
// factsOf.
static_assert(std::size(FACTS) == BoosterOrder::ALL.size());

// None for a value outside the enumeration (a cast from a damaged number).
const Facts* factsOf(Booster b) {
    // A negative value wraps to a huge unsigned index, so the single upper bound rejects it too.
    const auto at = static_cast<std::size_t>(b);
    return at < std::size(FACTS) && FACTS[at].booster == b ? &FACTS[at] : nullptr;
}

}  // namespace

// Hammer stands at index 3 of SHOP_TABS, so it gives 4 with first = 1; in ECONOMY_TYPES with first
// = 11 it gives 14.
std::int32_t BoosterOrder::numberIn(const Order& order, Booster booster, std::int32_t first) {
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == booster)
            return first + static_cast<std::int32_t>(i);
    return first - 1;  // every order holds all five; kept for a malformed table
}

std::optional<Booster> BoosterOrder::atNumber(const Order& order, std::int32_t number,
                                              std::int32_t first) {
    // The range check must precede the subtraction's use as an index. With first = 11 it admits 11
    // to 15, and 14 becomes index 3.
    if (number < first || number >= first + static_cast<std::int32_t>(order.size()))
        return std::nullopt;
    return order[static_cast<std::size_t>(number - first)];
}

std::string_view BoosterOrder::giftName(Booster b) {
    const auto* f = factsOf(b);
    return f ? f->gift : "";
}

std::optional<Booster> BoosterOrder::fromGiftName(std::string_view name) {
    // The match is exact and case-sensitive; an unknown name gives no booster.
    for (const auto& f : FACTS)
        if (f.gift == name)
            return f.booster;
    return std::nullopt;
}

std::string_view BoosterOrder::bundleField(Booster b) {
    const auto* f = factsOf(b);
    return f ? f->bundleField : "";
}

std::string_view BoosterOrder::picture(Booster b) {
    const auto* f = factsOf(b);
    return f ? f->picture : "";
}

std::int32_t BoosterOrder::stock(const AppData& data, Booster b) {
    const auto* f = factsOf(b);
    return f ? (data.*(f->count))() : 0;
}

void BoosterOrder::addToStock(AppData& data, Booster b, std::int32_t count) {
    // Goes through the setter, not the field; a negative count lowers the stock.
    if (const auto* f = factsOf(b))
        (data.*(f->setCount))((data.*(f->count))() + count);
}

}  // namespace project::data
