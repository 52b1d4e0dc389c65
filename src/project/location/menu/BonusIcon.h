#pragma once
// The base of the five booster icons of the in-level menu: the round booster button (or the lock
// while the booster is not usable on this level), the stock count ("+" for none), the shade
// shown while another booster is armed and the sign shown on the armed one.
//
// Sections: 1. making  2. what the subclasses give  3. display  4. taps
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/View.h"

namespace platform::display {
class Image;
class TextField;
}  // namespace platform::display
namespace project::buttons {
class BonusButton;
}

namespace project::location::menu {

class BonusIcon : public abstract::View {
public:
    static constexpr double X = 18;
    static constexpr double SCALE = 1.15;
    static constexpr double COUNT_MAX_WIDTH = 48;

    // 1. Making ---------------------------------------------------------------------------------
    // `firstLevel`: the booster is usable when the saved level number is above it; -1 with
    // `touchable` false makes a display-only icon (the level map's reward animation).
    BonusIcon(std::string iconStr, double y, int firstLevel, bool touchable = true);
    ~BonusIcon() override;
    // Builds the icon (content not yet on any layer) and listens to its stock's change event.
    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto icon = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<BonusIcon&>(*icon).build();
        return icon;
    }

    // 2. Subclasses -----------------------------------------------------------------------------
    virtual std::int32_t stock() const = 0;
    // The shop tab of the booster.
    virtual int shopTab() const = 0;

    // 3. Display --------------------------------------------------------------------------------
    // The count follows the stock: its decimal above 0, else "+"; nothing when not usable.
    virtual void updateTextField();
    void showShadow();
    void hideShadow();
    void showSelectedSign();
    void hideSelectedSign();
    bool isAvailable() const { return _isAvailable; }
    bool isShadowShown() const { return _shadow != nullptr; }
    bool isSelectedSignShown() const { return _selectedSign != nullptr; }
    std::string countText() const;
    const std::shared_ptr<buttons::BonusButton>& button() const { return _button; }
    void destroy() override;

    // 4. Taps -----------------------------------------------------------------------------------
    // What a tap on the button does.
    virtual void onBtnClick();
    // Arms, disarms or uses the booster.
    virtual void useBonus() {}

protected:
    virtual void build();
    // Taps honoured: touchable, and no golden pot showing at the level's end.
    bool touchable() const;
    // The refund of a disarmed booster: the stock back, the used counter down, the armed state
    // cleared, the store written.
    virtual void onUnSelect();
    // The store change event the icon follows.
    virtual std::shared_ptr<orrinFramework::util::EventSender> changeEvent() const = 0;
    void playClick() const;

    // Arming of the hammer and the bombs: the stock's writer, the level's used counter, the armed
    // state and the tutorial tip the icon closes.
    virtual void setStock(std::int32_t value);
    virtual int* usedCounter() const;
    virtual void setArmed(bool armed);
    virtual int tipNum() const { return 0; }
    // A tap of the hammer or a bomb: disarms the armed one (refunded), arms when nothing is armed
    // and the stock allows, else opens the shop; refused while another booster is armed.
    void armOrDisarm();
    // Closes the tutorial tip `tipNum` when it is the one being shown.
    void closeOwnTip() const;
    // The armed icon's sign and every shade go; nothing is selected any more.
    void clearArming() const;
    std::shared_ptr<BonusIcon> self();

private:
    // Off the store's count event; done by destroy(), or by the end of an icon never destroyed.
    void stopListening();
    std::weak_ptr<orrinFramework::util::EventSender> _countEvent;
    std::optional<orrinFramework::util::EventSender::Listener> _countListener;

protected:
    std::string _iconStr;
    double _y;
    bool _touchable;
    bool _isAvailable;
    std::shared_ptr<buttons::BonusButton> _button;
    std::shared_ptr<platform::display::TextField> _txt;
    std::shared_ptr<platform::display::Image> _shadow;
    std::shared_ptr<platform::display::Image> _selectedSign;
};

}  // namespace project::location::menu
