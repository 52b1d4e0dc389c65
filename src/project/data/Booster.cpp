#include "project/data/Booster.h"

#include "project/data/AppData.h"

namespace project::data {

std::int32_t BoosterOrder::numberIn(const Order& order, Booster booster, std::int32_t first) {
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == booster)
            return first + static_cast<std::int32_t>(i);
    return first - 1;  // every order holds all five; kept for a malformed table
}

std::optional<Booster> BoosterOrder::atNumber(const Order& order, std::int32_t number,
                                              std::int32_t first) {
    if (number < first || number >= first + static_cast<std::int32_t>(order.size()))
        return std::nullopt;
    return order[static_cast<std::size_t>(number - first)];
}

std::string_view BoosterOrder::giftName(Booster b) {
    switch (b) {
        case Booster::Hammer:
            return "hammer";
        case Booster::Bomb:
            return "bomb1";
        case Booster::CrossBomb:
            return "bomb2";
        case Booster::ColourBomb:
            return "bomb3";
        case Booster::ExtraTime:
            return "time";
    }
    return "";
}

std::optional<Booster> BoosterOrder::fromGiftName(std::string_view name) {
    for (auto b : ALL)
        if (giftName(b) == name)
            return b;
    return std::nullopt;
}

std::string_view BoosterOrder::bundleField(Booster b) {
    switch (b) {
        case Booster::Hammer:
            return "mittenCount";
        case Booster::Bomb:
            return "bomb1Count";
        case Booster::CrossBomb:
            return "bomb2Count";
        case Booster::ColourBomb:
            return "bomb3Count";
        case Booster::ExtraTime:
            return "timeCount";
    }
    return "";
}

std::string_view BoosterOrder::picture(Booster b) {
    switch (b) {
        case Booster::Hammer:
            return "hammerStrike";
        case Booster::Bomb:
            return "bomb1";
        case Booster::CrossBomb:
            return "bomb2";
        case Booster::ColourBomb:
            return "bomb3";
        case Booster::ExtraTime:
            return "shop_time_icon";
    }
    return "";
}

std::int32_t BoosterOrder::stock(const AppData& data, Booster b) {
    switch (b) {
        case Booster::Hammer:
            return data.hammerCount();
        case Booster::Bomb:
            return data.bomb1Count();
        case Booster::CrossBomb:
            return data.bomb2Count();
        case Booster::ColourBomb:
            return data.bomb3Count();
        case Booster::ExtraTime:
            return data.timeCount();
    }
    return 0;
}

void BoosterOrder::addToStock(AppData& data, Booster b, std::int32_t count) {
    switch (b) {
        case Booster::Hammer:
            data.setHammerCount(data.hammerCount() + count);
            return;
        case Booster::Bomb:
            data.setBomb1Count(data.bomb1Count() + count);
            return;
        case Booster::CrossBomb:
            data.setBomb2Count(data.bomb2Count() + count);
            return;
        case Booster::ColourBomb:
            data.setBomb3Count(data.bomb3Count() + count);
            return;
        case Booster::ExtraTime:
            data.setTimeCount(data.timeCount() + count);
            return;
    }
}

}  // namespace project::data
