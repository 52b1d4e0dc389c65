/*
 * Reads and writes a product's booster counts by enumeration value, and converts prices to and
 * from text. An unreadable price comes back as NaN, so callers need to test for it before
 * calculating or comparing.
 */
#include "project/data/iaps/Purchasable.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace project::data::iaps {

std::int32_t Purchasable::bundleCount(Booster b) const {
    switch (b) {
        case Booster::Hammer:
            return mittenCount;
        case Booster::Bomb:
            return bomb1Count;
        case Booster::CrossBomb:
            return bomb2Count;
        case Booster::ColourBomb:
            return bomb3Count;
        case Booster::ExtraTime:
            return timeCount;
    }
    // Reached only by a value cast from outside the enumeration.
    return 0;
}

// The pairing must mirror bundleCount; a value outside the enumeration changes nothing.
void Purchasable::setBundleCount(Booster b, std::int32_t value) {
    switch (b) {
        case Booster::Hammer:
            mittenCount = value;
            return;
        case Booster::Bomb:
            bomb1Count = value;
            return;
        case Booster::CrossBomb:
            bomb2Count = value;
            return;
        case Booster::ColourBomb:
            bomb3Count = value;
            return;
        case Booster::ExtraTime:
            timeCount = value;
            return;
    }
}

std::string Purchasable::defaultLabel(double price) {
    std::ostringstream text;
    // Default stream formatting drops trailing zeros and keeps six significant digits: 4.99 gives
    // "$ 4.99", 5.0 gives "$ 5".
    text << "$ " << price;
    return text.str();
}

double Purchasable::readStorePrice(const std::string& text) {
    std::string rest = text;
    // Only the first dollar sign and first blank go: "$ 4.99" becomes "4.99", while a second
    // dollar sign leads to NaN.
    if (const auto dollar = rest.find('$'); dollar != std::string::npos)
        rest.erase(dollar, 1);
    if (const auto blank = rest.find(' '); blank != std::string::npos)
        rest.erase(blank, 1);
    std::size_t from = 0, to = rest.size();
    while (from < to && std::isspace(static_cast<unsigned char>(rest[from])))
        ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(rest[to - 1])))
        --to;
    rest = rest.substr(from, to - from);
    // Blank text counts as 0, unlike unreadable text.
    if (rest.empty())
        return 0;
    // Only decimal notation: hexadecimal, "inf" and "nan" spellings are not prices.
    for (unsigned char c : rest)
        if (!(std::isdigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::numeric_limits<double>::quiet_NaN();
    char* end = nullptr;
    const double value = std::strtod(rest.c_str(), &end);
    // The end check catches text that passes the character filter but is no number: "1.2.3" stops
    // at the second dot. An overflow such as "1e999" fails the finite test.
    if (end != rest.c_str() + rest.size() || !std::isfinite(value))
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

}  // namespace project::data::iaps
