#pragma once
// The icons over the level map that stay put while it scrolls: the total-star counter in the
// top-left corner; the right-hand column of offer icons (the shop, the current deal, the current
// push sale and the golden pot, each only when it applies, packed from the top without gaps); the
// level-up event's button at the bottom left; the gift quest's icon on the left side. It runs the
// deal's and the push sale's one-second countdowns and tells the map when either has run out, so
// that the map builds a new panel without it. A panel is built once (init) and never reused: the
// map makes a new one.
//
// Sections: 1. constants and making  2. what the map asks  3. countdown  4. for tests
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "project/abstract/View.h"

namespace orrinFramework::util {
class EventSender;
}
namespace platform::display {
class DisplayObject;
class TextField;
}  // namespace platform::display
namespace platform::tween {
class DelayedCall;
}
namespace project::specialEvents::levelUp {
class LevelUpMapButton;
}
namespace project::specialEvents::xmasGift {
class SantaEventLevelsMapIcon;
}
namespace project::buttons {
class BigShopButton;
class LargeIconButton;
class TouchButton;
}  // namespace project::buttons

namespace project::screen::levelPack {

class PotIcon;

class IconsPanel : public abstract::View {
public:
    // 1. Constants and making -----------------------------------------------------------------
    static constexpr std::int32_t CROSS_PROMO_MAX_ICONS = 3;
    static constexpr double TOP_OFFSET = 142;
    static constexpr double VER_STEP = 276;
    // Centres of the column's icons and of the level-up button, design units.
    static constexpr double COLUMN_RIGHT_OFFSET = 146;
    static constexpr double LEVEL_UP_X = 374;
    static constexpr double LEVEL_UP_Y = 1370 + 24;
    // The gift quest icon's top-left corner (design units): in the Facebook icon's place for a
    // connected player, right below it otherwise.
    static constexpr double SANTA_QUEST_Y_CONNECTED = 110;
    static constexpr double SANTA_QUEST_Y = 380;
    // Minutes an offer counts down from when its record says nothing.
    static constexpr double DEFAULT_MINUTES = 5;
    // Boosters by the deal's promoted number 0..4 (5 is the super pack of three bombs).
    static constexpr const char* BONUS_STRINGS[] = {"hammerStrike", "bomb1", "bomb2", "bomb3",
                                                    "shop_time_icon"};

    using EventPtr = std::shared_ptr<orrinFramework::util::EventSender>;

    // host: the level map, which gives the column's icons their pulse.
    static std::shared_ptr<IconsPanel> create(std::weak_ptr<abstract::View> host = {});
    IconsPanel();
    ~IconsPanel() override;

    // Builds the icons in their order and places the column.
    void init();

    // 2. What the map asks ----------------------------------------------------------------------
    // Adds the level-up button when the event offers it and none is shown; with animation it
    // grows in from nothing.
    void createLevelUpButton(bool withAnimation = false);
    void destroyLevelUpButton();
    // The gift quest has a current event the player has reached.
    static bool showsSantaQuestIcon();
    // Puts the gift quest icon where the player's sign-in state wants it.
    void placeSantaQuestIcon();
    // The column's icons on the display (shop, deal, push sale, pot).
    std::int32_t buttonsCount() const;
    const EventPtr iapPromoTimeExpiredEvent;
    const EventPtr pushSaleTimeExpiredEvent;
    void destroy() override;

    // 3. Countdown ------------------------------------------------------------------------------
    // The plate's text for that many ms left, or nothing once the offer has run out (any part
    // negative). Under three days the hours run up to 71; from three days on "<d> <day_short> "
    // leads.
    static std::optional<std::string> countdownText(double leftMs);
    // The deal's product id gives its promoted booster: 1 "_bomb", 2 "crossbomb", 3 "colorbomb",
    // 4 "time", 5 "super", tested in this order, a later match winning; else 0.
    static std::int32_t getPromotedBonusNum(const std::string& productId);

    // 4. For tests -----------------------------------------------------------------------------
    const std::shared_ptr<buttons::BigShopButton>& shopButton() const { return _shopBtn; }
    const std::shared_ptr<buttons::LargeIconButton>& dealButton() const { return _deal.icon; }
    const std::shared_ptr<buttons::LargeIconButton>& pushSaleButton() const {
        return _pushSale.icon;
    }
    const std::shared_ptr<PotIcon>& potIcon() const { return _potIcon; }
    // The level-up button's content, and the button itself.
    const std::shared_ptr<platform::display::DisplayObject>& levelUpButton() const {
        return _levelUpBtn;
    }
    const std::shared_ptr<specialEvents::levelUp::LevelUpMapButton>& levelUpView() const {
        return _levelUpView;
    }
    const std::shared_ptr<specialEvents::xmasGift::SantaEventLevelsMapIcon>& santaQuestIcon()
        const {
        return _santaQuestIcon;
    }
    const std::shared_ptr<platform::display::TextField>& starText() const { return _starText; }
    const std::shared_ptr<platform::display::TextField>& dealText() const { return _deal.text; }
    const std::shared_ptr<platform::display::TextField>& pushSaleText() const {
        return _pushSale.text;
    }
    const nlohmann::json& pushSaleRecord() const { return _pushSaleData; }
    // The super pack's three pictures on the deal icon (empty otherwise).
    std::int32_t dealExtraPictures() const { return _dealExtras; }

private:
    struct Offer {
        std::shared_ptr<buttons::LargeIconButton> icon;
        std::shared_ptr<platform::display::TextField> text;
        std::shared_ptr<platform::tween::DelayedCall> timer;
        double endMs = 0;
        bool ended = false;
    };

    void createStarCounter();
    void createShop();
    void createDeal();
    void createPushSale();
    void createPot();
    void createSantaQuestIcon();
    void refreshPositions();
    void pulse(const std::shared_ptr<platform::display::DisplayObject>& icon);
    void addBadge(buttons::LargeIconButton& icon);
    void createCountdown(Offer& offer, const nlohmann::json& record, const EventPtr& expired);
    void tick(Offer& offer, const EventPtr& expired);
    void stopTimer(Offer& offer);
    void onShopTouched();
    void onDealTouched();
    void onPushSaleTouched();

    std::weak_ptr<abstract::View> _host;
    std::shared_ptr<platform::display::DisplayObject> _starBack;
    std::shared_ptr<platform::display::TextField> _starText;
    std::shared_ptr<buttons::BigShopButton> _shopBtn;
    Offer _deal;
    Offer _pushSale;
    nlohmann::json _dealData;
    nlohmann::json _pushSaleData;
    std::shared_ptr<PotIcon> _potIcon;
    std::shared_ptr<platform::display::DisplayObject> _levelUpBtn;
    std::shared_ptr<specialEvents::levelUp::LevelUpMapButton> _levelUpView;
    std::shared_ptr<specialEvents::xmasGift::SantaEventLevelsMapIcon> _santaQuestIcon;
    std::int32_t _dealExtras = 0;
};

}  // namespace project::screen::levelPack
