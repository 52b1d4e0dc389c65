#pragma once
// The super proposal's large card: the back whose alpha breathes between 1 and 0.4, the title
// written twice (a dark copy under a light one), the five booster pictures with their count
// plates alternately higher and lower, a pulsing green price button and fifteen sparkles. It
// covers the whole card area of the panel, whatever x it is given.
#include "project/dialog/shopDialog/ShopItem.h"

namespace project::dialog::shopDialog {

class ShopBigItem : public ShopItem {
public:
    static constexpr double LEFT = 44;
    static constexpr double TOP = 330;
    static constexpr double AREA_WIDTH = 1154;
    static constexpr double AREA_HEIGHT = 540;
    static constexpr int BIG_BUTTON_WIDTH = 534;
    static constexpr double BACK_FADE_TIME = 1.0;
    static constexpr double BACK_LOW_ALPHA = 0.4;
    static constexpr double TITLE_SIZE = 90;

    static std::shared_ptr<ShopBigItem> create(double x, std::shared_ptr<ItemData> itemData,
                                               std::shared_ptr<platform::core::Random> random);
    using ShopItem::ShopItem;

    void destroy() override;

protected:
    void build() override;
};

}  // namespace project::dialog::shopDialog
