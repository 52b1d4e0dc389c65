/*
 * Serves two fixed tables, prices in keys and chest contents, each built on first use and then
 * shared by its callers; the pack name links a price to its contents.
 */
#include "project/specialEvents/xmasGift/config/ChestsConfig.h"

namespace project::specialEvents::xmasGift::config {

const std::vector<ChestOpenCostEntry>& ChestsConfig::ChestOpenCost() {
    static const std::vector<ChestOpenCostEntry> cost = {
        {0, 1, BRONZE_CHEST_PACK}, {1, 2, SILVER_CHEST_PACK}, {2, 3, GOLD_CHEST_PACK}};
    return cost;
}

const std::vector<OneChestData>& ChestsConfig::Contents() {
    static const std::vector<OneChestData> contents = [] {
        // The entries start with all counts at 0, so only what a chest holds is set.
        std::vector<OneChestData> out(3);
        out[0].name = BRONZE_CHEST_PACK;
        out[0].bomb1 = 1;
        out[1].name = SILVER_CHEST_PACK;
        out[1].bomb2 = 1;
        out[1].hammer = 1;
        out[2].name = GOLD_CHEST_PACK;
        out[2].bomb1 = 1;
        out[2].bomb3 = 1;
        out[2].time = 1;
        return out;
    }();
    return contents;
}

// The pointer refers to the static table, so it stays valid and must not be freed.
const OneChestData* ChestsConfig::getObjectData(const std::string& name) {
    for (const auto& chest : Contents())
        if (chest.name == name)
            return &chest;
    return nullptr;
}

}  // namespace project::specialEvents::xmasGift::config
