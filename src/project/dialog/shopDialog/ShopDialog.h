#pragma once
// The booster shop: six tabs (bomb, cross bomb, colour bomb, hammer, extra time, the super
// proposal), the active tab's cards, the "ads_desc" note before the first purchase, and in the
// review version three buttons that open the push-sale offers. A card's buy goes through the
// buy steps; the grant (PurchaseGrant, which itemPurchased forwards to) closes the shop that
// started the purchase. While open during a level the level's countdown stands still.
//
// Sections: 1. making and statics  2. tabs and cards  3. buying  4. closing  5. for tests
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "platform/core/Random.h"
#include "project/dialog/Dialog.h"

namespace platform::display {
class Image;
class TextField;
}  // namespace platform::display
namespace project::buttons {
class ShopButton;
class LargeButton;
}  // namespace project::buttons

namespace project::dialog::shopDialog {

class ShopItem;

class ShopDialog : public Dialog {
public:
    // 1. Making and statics -------------------------------------------------------------------
    static constexpr double WIDTH = 1242;
    static constexpr double HEIGHT = 1004;
    static constexpr int TAB_COUNT = 6;
    static constexpr double TAB_Y = 230;
    static constexpr double TAB_FIRST_X = 90, TAB_STEP = 178;
    static constexpr double BADGE_X = 1062, BADGE_Y = 296;
    static constexpr double BADGE_PULSE_TIME = 0.4, BADGE_PULSE_SCALE = 1.2;
    static constexpr double CARD_X[3] = {68, 454, 840};
    static constexpr double NOTE_X = 620, NOTE_Y = 910, NOTE_SIZE = 64;
    static constexpr double TITLE_SIZE = 90;
    static constexpr int TITLE_MAX_WIDTH = 670;
    static constexpr double TEST_BUTTON_Y = 1004;
    static constexpr double TEST_BUTTON_X[3] = {44, 438, 880};
    static constexpr int TEST_BUTTON_WIDTH = 326;

    // tab: 1 to 5 (6 is reached by its tab); outside 1 to 6 it opens at 1.
    explicit ShopDialog(std::int32_t tab = 1);
    ~ShopDialog() override;

    // The shop whose buy started the running purchase; the grant closes it.
    static std::weak_ptr<ShopDialog> visibleInstance();
    // The grant itself (works with no shop open).
    static void itemPurchased(const std::string& productId);
    // Raised at the start of every grant / with the failure message after a failed purchase.
    static const std::shared_ptr<orrinFramework::util::EventSender>& onPurchaseSucceeded();
    static const std::shared_ptr<orrinFramework::util::EventSender>& onPurchaseFailed();
    // What the review buttons do: the push-sale window of an offer holding only that product,
    // on the current screen over the shop.
    static void openPushSaleTest(const std::string& productId);

    // 2. Tabs and cards -----------------------------------------------------------------------
    std::int32_t activeTab() const { return _tab; }
    void showTab(std::int32_t tab);

    // 4. Closing --------------------------------------------------------------------------------
    // The grant's close: as the close button, also while the panel is still sliding in.
    void closeAfterPurchase();
    void destroy() override;

    // 5. For tests ------------------------------------------------------------------------------
    const std::array<std::shared_ptr<buttons::ShopButton>, TAB_COUNT>& tabButtons() const {
        return _tabs;
    }
    const std::vector<std::shared_ptr<ShopItem>>& cards() const { return _cards; }
    const std::shared_ptr<platform::display::TextField>& adsNote() const { return _note; }
    const std::vector<std::shared_ptr<buttons::LargeButton>>& testButtons() const {
        return _testButtons;
    }
    const std::shared_ptr<platform::display::Image>& badge() const { return _badge; }

protected:
    void build() override;
    void playDialogAppearing2Sound() override {}
    void startDestroy() override;

private:
    void drawPanel();
    void createTabs();
    std::shared_ptr<buttons::ShopButton> makeTab(std::int32_t tab, bool active);
    void onTabTapped(std::int32_t tab);
    void createCards();
    void clearCards();
    // 3. Buying
    void onBuy(const std::shared_ptr<ShopItem>& card);
    void createTestButtons();
    void setLevelCountdown(bool running);

    std::int32_t _tab = 1;
    std::array<std::shared_ptr<buttons::ShopButton>, TAB_COUNT> _tabs;
    std::vector<std::shared_ptr<ShopItem>> _cards;
    std::shared_ptr<platform::display::Image> _badge;
    std::shared_ptr<platform::display::TextField> _note;
    std::vector<std::shared_ptr<buttons::LargeButton>> _testButtons;
    std::shared_ptr<platform::core::Random> _random;
    bool _closing = false;
};

}  // namespace project::dialog::shopDialog
