#pragma once
// The gift quest's three chests: what each costs in keys and what it holds.
//
// Sections: OneChestData (the contents of one chest), ChestOpenCost entries (the price list),
// ChestsConfig (the tables, in chest-id order bronze 0, silver 1, gold 2).
#include <cstdint>
#include <string>
#include <vector>

namespace project::specialEvents::xmasGift::config {

struct OneChestData {
    std::string name;  // the pack name
    std::int32_t time = 0;
    std::int32_t bomb1 = 0;
    std::int32_t bomb2 = 0;
    std::int32_t bomb3 = 0;
    std::int32_t hammer = 0;
};

struct ChestOpenCostEntry {
    std::int32_t id = 0;
    std::int32_t keysCount = 0;
    std::string name;
};

class ChestsConfig {
public:
    ChestsConfig() = delete;

    static constexpr const char* BRONZE_CHEST_PACK = "gfm_chestBronze";
    static constexpr const char* SILVER_CHEST_PACK = "gfm_chestSilver";
    static constexpr const char* GOLD_CHEST_PACK = "gfm_chestGold";

    // The price of every chest, in chest-id order.
    static const std::vector<ChestOpenCostEntry>& ChestOpenCost();
    // The contents of every chest, in chest-id order.
    static const std::vector<OneChestData>& Contents();
    // The contents whose pack name is name (the first in table order), or null.
    static const OneChestData* getObjectData(const std::string& name);
};

}  // namespace project::specialEvents::xmasGift::config
