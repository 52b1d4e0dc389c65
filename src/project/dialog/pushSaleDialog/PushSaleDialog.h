#pragma once
// A push-sale pack for a limited time: title and text by pack, a countdown that closes the
// dialog when it runs out, the standard price crossed out beside the offer price on the buy
// button, and the pack's five boosters with their counts. It closes when the grant reports a
// push-sale purchase, when the countdown ends, or by its close button; it never changes when
// offers are shown (its openers do).
//
// Sections: 1. the offer's product  2. making  3. countdown  4. prices  5. buying and closing
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/Point.h"
#include "project/dialog/Dialog.h"

namespace platform::display {
class TextField;
}
namespace platform::tween {
class DelayedCall;
}
namespace project::buttons {
class LargeButton;
}

namespace project::dialog::pushSaleDialog {

class PushSaleItem;

class PushSaleDialog : public Dialog {
public:
    static constexpr double WIDTH = 1242;
    static constexpr double HEIGHT = 1184;
    static constexpr double PHONE_SCALE_AFTER_PURCHASE = 1.1;
    // Minutes counted for an offer without a time left.
    static constexpr double DEFAULT_MINUTES = 5;
    // The boosters in the order bomb, cross bomb, colour bomb, hammer, extra time.
    static constexpr std::array<const char*, 5> ITEM_STR = {"bomb1", "bomb2", "bomb3",
                                                            "hammerStrike", "shop_time_icon"};
    static constexpr std::array<platform::display::Point, 5> ITEM_POS = {
        platform::display::Point{74, 486}, platform::display::Point{268, 726},
        platform::display::Point{452, 444}, platform::display::Point{640, 726},
        platform::display::Point{810, 502}};
    // The offer's fields of the five counts, in the same order.
    static constexpr std::array<const char*, 5> COUNT_FIELDS = {"bomb1Count", "bomb2Count",
                                                                "bomb3Count", "mittenCount",
                                                                "timeCount"};

    // 1. The offer's product ------------------------------------------------------------------
    // The product with "_sale" taken out.
    static std::string baseProduct(const std::string& product);
    // Whether the product's base is one of the three packs (the push-sale dialog sells it).
    static bool isPushSaleProduct(const std::string& product);

    // 2. Making --------------------------------------------------------------------------------
    // The offer's base product should be one of the packs; another product shows the first
    // pack's texts and prices (openers route such offers to the deal dialog).
    explicit PushSaleDialog(nlohmann::json offer);
    ~PushSaleDialog() override;

    const nlohmann::json& offer() const { return _offer; }
    const std::string& product() const { return _product; }
    double minutesLeft() const { return _minutesLeft; }
    const std::string& countdown() const { return _countdown; }
    const std::string& offerPriceText() const { return _offerPriceText; }
    const std::string& standardPriceText() const { return _standardPriceText; }
    const std::string& titleId() const { return _titleId; }
    const std::array<std::shared_ptr<PushSaleItem>, 5>& items() const { return _items; }
    const std::shared_ptr<buttons::LargeButton>& buyButton() const { return _buyBtn; }
    bool isClosing() const { return _closing; }

    void onClose() override;
    void destroy() override;

protected:
    void build() override;
    void startDestroy() override;

private:
    // 3. Countdown
    void createCountdown();
    void tick();
    void stopTimer();
    // 4. Prices
    void computePrices();
    void createPrices();
    void createItems();
    // 5. Buying and closing
    void onBuyTouched();
    void closeNow();

    nlohmann::json _offer;
    std::string _product;
    std::string _titleId;
    std::string _descriptionId;
    double _minutesLeft = DEFAULT_MINUTES;
    double _endMs = 0;
    std::string _countdown;
    std::string _offerPriceText;
    std::string _standardPriceText;
    bool _closing = false;
    std::shared_ptr<platform::tween::DelayedCall> _timer;
    std::shared_ptr<platform::display::TextField> _countdownText;
    std::shared_ptr<platform::display::TextField> _standardPrice;
    std::shared_ptr<buttons::LargeButton> _buyBtn;
    std::array<std::shared_ptr<PushSaleItem>, 5> _items;
};

}  // namespace project::dialog::pushSaleDialog
