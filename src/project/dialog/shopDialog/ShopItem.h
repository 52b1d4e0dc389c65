#pragma once
// A pack card of the shop: the card back, the count plate, the "save" badge when the pack saves
// anything, the booster pictures of its record, a pulsing green price button that raises
// buyEvent, and four sparkles. The card lays out in design units from its top-left corner,
// which stands at (x, Y) of the shop's panel.
//
// Sections: 1. making  2. what it shows (for tests)  3. teardown
#include <memory>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "platform/core/Random.h"
#include "project/abstract/View.h"

namespace platform::display {
class DisplayObject;
class TextField;
}  // namespace platform::display
namespace project::buttons {
class LargeButton;
}

namespace project::dialog::shopDialog {

class ItemBlick;
class ItemData;

class ShopItem : public abstract::View {
public:
    // 1. Making ------------------------------------------------------------------------------
    static constexpr double Y = 390;
    static constexpr double WIDTH = 334;
    static constexpr double HEIGHT = 470;
    static constexpr int BUTTON_WIDTH = 388;
    static constexpr double BUTTON_SCALE = 0.8;
    static constexpr double COUNT_SIZE = 68;
    static constexpr double SAVE_SIZE = 36;
    static constexpr int SAVE_MAX_WIDTH = 200;

    // A card at x (design units) of the panel for the record; random: the sparkles' draws.
    static std::shared_ptr<ShopItem> create(double x, std::shared_ptr<ItemData> itemData,
                                            std::shared_ptr<platform::core::Random> random);
    ShopItem(double x, std::shared_ptr<ItemData> itemData,
             std::shared_ptr<platform::core::Random> random);
    ~ShopItem() override;

    std::shared_ptr<ItemData> itemData;
    // Raised with the card (sender and argument std::shared_ptr<ShopItem>) by a tap on the
    // price button.
    const std::shared_ptr<orrinFramework::util::EventSender> buyEvent =
        orrinFramework::util::EventSender::create(this);

    // 2. What it shows ------------------------------------------------------------------------
    const std::shared_ptr<buttons::LargeButton>& buyButton() const { return _buyButton; }
    const std::shared_ptr<platform::display::TextField>& saveText() const { return _saveText; }
    const std::vector<std::shared_ptr<platform::display::TextField>>& countTexts() const {
        return _countTexts;
    }
    const std::vector<std::shared_ptr<ItemBlick>>& blicks() const { return _blicks; }
    const std::vector<std::shared_ptr<platform::display::DisplayObject>>& pictures() const {
        return _pictures;
    }

    // 3. Teardown ------------------------------------------------------------------------------
    void destroy() override;

protected:
    // The card's drawing (a second phase: it needs the card's shared handle).
    virtual void build();
    void addBack(const char* movie, double width, double height);
    // A count plate with its number at (x, y), centred.
    void addCountPlate(double x, double y, std::int32_t count);
    void addBuyButton(double x, double y, int width);
    void addBlicks(const std::vector<platform::display::Point>& positions);
    void onBuy();
    // Places a text so that its glyphs are centred on (x, y), design units of the card.
    static void centreOn(platform::display::TextField& text, double x, double y);

    double _x;
    std::shared_ptr<platform::core::Random> _random;
    std::shared_ptr<platform::display::DisplayObject> _back;
    std::shared_ptr<buttons::LargeButton> _buyButton;
    std::shared_ptr<platform::display::TextField> _saveText;
    std::vector<std::shared_ptr<platform::display::TextField>> _countTexts;
    std::vector<std::shared_ptr<ItemBlick>> _blicks;
    std::vector<std::shared_ptr<platform::display::DisplayObject>> _pictures;
};

}  // namespace project::dialog::shopDialog
