#pragma once
// The three push-sale packs: each gives the same bundle (7 bombs, 4 cross bombs, 4 colour
// bombs, 8 hammers, 3 extra times) at its own price, with the discount and the description
// text its dialog shows. The table lives for the process (in its service context).
#include <memory>
#include <string>
#include <vector>

#include "project/data/iaps/Purchasable.h"

namespace project::dialog::shopDialog {

class PushSalesDiamondItemData : public data::iaps::Purchasable {
public:
    std::string product;  // equal to name
    double discount = 0;  // percent
    std::string text;     // the description's text id

    static constexpr const char* PUSH_SALES_PACK_1 = "gfl_starter";
    static constexpr const char* PUSH_SALES_PACK_2 = "gfl_awesome";
    static constexpr const char* PUSH_SALES_PACK_3 = "gfl_ultimate";

    // The table's record for exactly that id, or none.
    static std::shared_ptr<PushSalesDiamondItemData> getObjectData(const std::string& productId);
    // The three packs in table order.
    static const std::vector<std::shared_ptr<PushSalesDiamondItemData>>& table();
    // The packs' price texts and prices from the store; nothing when the store has not loaded
    // its product details.
    static void updateFromAppStore();
};

}  // namespace project::dialog::shopDialog
