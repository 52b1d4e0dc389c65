#pragma once
// The golden pot's window: the pot in one of three looks (filling, buyable, full) with its
// count, a progress bar labelled 0, 25 and 35, the state's text, a buy button with the store's
// price and an info button that opens the how-to-play overlay. Everything is drawn once from
// the pot at construction. A purchase goes through the shop's purchase entry point; the grant
// raises PotManager::goldenPotPurchaseSuccessEvent, on which the window tells the map's pot icon
// (boostersInPotClearedEvent) and closes.
//
// Sections: 1. building  2. info overlay  3. buying  4. closing and teardown
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "project/dialog/ZentropeDialog.h"

namespace platform::display {
class TextField;
}
namespace zentrope::display {
class Movie;
}
namespace project::buttons {
class TouchButton;
}

namespace project::specialEvents::pot {

class PotTutorial;

class PotDialog : public dialog::ZentropeDialog {
public:
    static constexpr double WIDTH = 1010;
    static constexpr double HEIGHT = 970;
    static constexpr double PHONE_SCALE = 1.1;
    static constexpr double INFO_GROW_TIME = 0.4;
    static constexpr double INFO_SHRINK_TIME = 0.5;
    static constexpr double INFO_SMALL_SCALE = 0.1;
    static constexpr double PANEL_FADE_TIME = 0.4;

    PotDialog();
    ~PotDialog() override;

    // 1 below 25 boosters, 2 below 35, 3 full.
    static std::int32_t state();
    // The progress bar's frame for a total: 100 * total / 35 rounded down, less one above 0,
    // at most 99.
    static std::int32_t progressFrame(std::int32_t total);
    // The buy caption: "pot_btn_buy", a blank and the store's price of the pot, or "$9.99"
    // while the store has none.
    static std::string buyCaption();

    // What it shows (for tests and the screen pictures).
    std::int32_t shownState() const { return _state; }
    bool isPurchaseLocked() const { return _locked; }
    bool isPurchaseInFlight() const { return _inFlight; }
    const std::shared_ptr<zentrope::display::Movie>& potMovie() const { return _potMovie; }
    const std::shared_ptr<zentrope::display::Movie>& progressMovie() const {
        return _progressMovie;
    }
    const std::shared_ptr<buttons::TouchButton>& buyButton() const { return _buyBtn; }
    const std::shared_ptr<buttons::TouchButton>& infoButton() const { return _infoBtn; }
    const std::shared_ptr<platform::display::TextField>& stateText() const { return _stateTxt; }
    const std::shared_ptr<platform::display::TextField>& countText() const { return _countTxt; }
    const std::shared_ptr<PotTutorial>& tutorial() const { return _tutorial; }

    // 2. and 3. The two buttons' actions.
    void onInfoTouched();
    void onBuyTouched();

    void onClose() override;
    void destroy() override;

protected:
    void build() override;

private:
    void createPot();
    void createTexts();
    void createProgress();
    void createBuyButton();
    void createInfoButton();
    void buyAgainAllowed();
    void stopListeningForFailure();
    void onPurchaseSuccess();

    std::int32_t _state = 1;
    std::int32_t _total = 0;
    bool _locked = true;
    bool _inFlight = false;
    std::optional<orrinFramework::util::EventSender::Listener> _purchaseListener;
    std::optional<orrinFramework::util::EventSender::Listener> _failureListener;
    std::shared_ptr<zentrope::display::Movie> _potMovie;
    std::shared_ptr<zentrope::display::Movie> _progressMovie;
    std::shared_ptr<buttons::TouchButton> _buyBtn;
    std::shared_ptr<platform::display::DisplayObject> _buyBack;
    std::shared_ptr<buttons::TouchButton> _infoBtn;
    std::shared_ptr<platform::display::DisplayObject> _infoBack;
    std::shared_ptr<platform::display::TextField> _stateTxt;
    std::shared_ptr<platform::display::TextField> _countTxt;
    std::shared_ptr<PotTutorial> _tutorial;
};

}  // namespace project::specialEvents::pot
