#pragma once
// The shop's products: the 17 records of the shop table (15 booster packs, the super proposal,
// the ad removal) with their default prices, save percents and card pictures, and the refresh
// of prices and save percents from the store. The table lives for the process (in its service
// context) and is never saved.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "project/data/Booster.h"
#include "project/data/iaps/Purchasable.h"

namespace project::dialog::shopDialog {

class ItemData : public data::iaps::Purchasable {
public:
    struct Image {
        std::string name;
        double x = 0, y = 0;  // design units on the card
        double scale = 1;
    };

    // The percent of the "save" badge; not above 0 (or NaN): no badge.
    double save = 0;
    std::vector<Image> images;
    // The shop tab (1 to 6), 0 for the ad removal.
    std::int32_t tab = 0;
    // The booster a single-booster pack credits.
    std::optional<data::Booster> booster;

    static constexpr const char* BOMB1_1 = "gfl_bomb1";
    static constexpr const char* BOMB1_2 = "gfl_bomb2";
    static constexpr const char* BOMB1_3 = "gfl_bomb3";
    static constexpr const char* BOMB2_1 = "gfl_crossbomb1";
    static constexpr const char* BOMB2_2 = "gfl_crossbomb2";
    static constexpr const char* BOMB2_3 = "gfl_crossbomb3";
    static constexpr const char* BOMB3_1 = "gfl_colorbomb1";
    static constexpr const char* BOMB3_2 = "gfl_colorbomb2";
    static constexpr const char* BOMB3_3 = "gfl_colorbomb3";
    static constexpr const char* HAMMER_1 = "gfl_hammer1";
    static constexpr const char* HAMMER_2 = "gfl_hammer2";
    static constexpr const char* HAMMER_3 = "gfl_hammer3";
    static constexpr const char* TIME_1 = "gfl_time1";
    static constexpr const char* TIME_2 = "gfl_time2";
    static constexpr const char* TIME_3 = "gfl_time3";
    static constexpr const char* SUPER_PROPOSAL = "gfl_superproposal";
    static constexpr const char* REMOVE_ADS = "gfl_remove_ads";
    // The suffix of a deal's variant of a product.
    static constexpr const char* SALE_SUFFIX = "_sale";

    // The table's record for exactly that id (callers remove "_sale" first), or none.
    static std::shared_ptr<ItemData> getObjectData(const std::string& productId);
    // The 17 records in table order.
    static const std::vector<std::shared_ptr<ItemData>>& table();
    // A tab's products in card order: three for tabs 1 to 5, the super proposal for 6.
    static std::vector<std::shared_ptr<ItemData>> forTab(std::int32_t tab);
    // Prices, price texts and save percents from the store; nothing when the store has not
    // loaded its product details.
    static void updateFromAppStore();
    // One record's price text and price from the store's maps.
    static void updatePrice(ItemData& record, const std::map<std::string, std::string>& formatted,
                            const std::map<std::string, std::string>& prices);
    // The id without "_sale".
    static std::string baseId(const std::string& productId);
};

}  // namespace project::dialog::shopDialog
