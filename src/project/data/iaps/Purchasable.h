#pragma once
// A product of the store as the game sells it: its id, price and price text, and the goods it
// gives. A single-booster pack gives `count`; the super proposal gives `counts` (five, in the
// order hammer, bomb, cross bomb, colour bomb, extra time); a bundle (a push-sale pack, the
// golden pot) gives the five bundle counts.
#include <cstdint>
#include <string>
#include <vector>

#include "project/data/Booster.h"

namespace project::data::iaps {

struct Purchasable {
    std::string name;
    double price = 0;
    std::string priceLabel;
    std::int32_t count = 0;
    std::vector<std::int32_t> counts;
    std::int32_t bomb1Count = 0;
    std::int32_t bomb2Count = 0;
    std::int32_t bomb3Count = 0;
    std::int32_t mittenCount = 0;
    std::int32_t timeCount = 0;

    virtual ~Purchasable() = default;

    std::int32_t bundleCount(Booster b) const;
    void setBundleCount(Booster b, std::int32_t value);

    // "$ " and the price written as a number ("$ 1.99", "$ 39.99"): the default price texts.
    static std::string defaultLabel(double price);
    // A store's numeric price text read as the shop reads it: its first "$" and its first blank
    // removed, then the rest as a number (blank text reads 0); not a number gives NaN.
    static double readStorePrice(const std::string& text);
};

}  // namespace project::data::iaps
