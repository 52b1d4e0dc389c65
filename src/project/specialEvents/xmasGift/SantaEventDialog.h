#pragma once
// The gift quest's main window: the countdown of the iteration on the panel's upper edge, the
// event level, a line about it, a line about the chests, the three chests and, above every
// dialog, the player's keys. Keys are spent on chests here; a purchase locks the whole window
// until the last of its boosters has landed.
//
// Locks: purchases are allowed once built; the input lock (level taps, close requests) is on
// from a purchase to the last landing and from the start of closing. A close request is honoured
// only after the slide-in and while the input is not locked.
//
// Sections: 1. making  2. countdown, texts and badge  3. purchase  4. closing and teardown
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "project/specialEvents/xmasGift/BaseSantaEventDialog.h"

namespace platform::display {
class TextField;
}
namespace project::dialog::bonusAnimator {
class BonusAnimator;
}
namespace project::specialEvents::competition {
class CompetitionMultiplierElement;
}

namespace project::specialEvents::xmasGift {

namespace data {
class SantaEventData;
}
class ChestIcon;
class EventLevelIcon;
class SantaTimerBlock;

class SantaEventDialog : public BaseSantaEventDialog {
public:
    static constexpr int WIDTH = 942;
    static constexpr int HEIGHT = 1090;
    static constexpr const char* BACK = "BgIventMC";
    static constexpr int TITLE_MAX_WIDTH = 571;
    static constexpr double TEXT_SIZE = 48;
    static constexpr double BADGE_SCALE = 0.82;
    static constexpr double LONG_PHONE_SCALE = 0.96;
    static constexpr double SCREEN_MARGIN = 100;
    static constexpr double COUNTER_X = 50;
    static constexpr double COUNTER_Y = 54;

    SantaEventDialog() = default;

    bool isUserInterfaceLocked() const { return _isUILocked; }
    bool isCanBuyChest() const { return _canBuy; }
    void onClose() override;
    void destroy() override;

    // 5. For tests ------------------------------------------------------------------------------
    const std::shared_ptr<SantaTimerBlock>& timerBlock() const { return _timer; }
    const std::vector<std::shared_ptr<EventLevelIcon>>& levelIcons() const { return _levelIcons; }
    const std::vector<std::shared_ptr<ChestIcon>>& chestIcons() const { return _chests; }
    const std::shared_ptr<platform::display::TextField>& descriptionText() const {
        return _description;
    }
    const std::shared_ptr<platform::display::TextField>& chestText() const { return _chestText; }
    const std::shared_ptr<competition::CompetitionMultiplierElement>& badge() const {
        return _badge;
    }
    const std::shared_ptr<dialog::bonusAnimator::BonusAnimator>& bonusAnimator() const {
        return _bonusAnimator;
    }
    bool isPurchaseRunning() const { return _purchaseRunning; }
    // The countdown's end (public for tests).
    void onTimerExpired();

protected:
    void build() override;
    void updateDialogPositionAfterCreation() override;
    void onDialogShowEnd() override;
    void startDestroy() override;
    void onRemove() override;

private:
    void updateEvent();
    void createTimer();
    void destroyTimer();
    void createTexts(const std::string& description);
    void destroyTexts();
    void createBadge();
    void destroyBadge();
    void onLevelIconUpdated();
    void onBuyChest();
    void onChestStartPrize(const orrinFramework::util::EventSender::Sender& sender);
    void onBonusesEndFly();
    void payCutShortGift();

    std::shared_ptr<data::SantaEventData> _event;
    bool _eventValid = false;
    std::shared_ptr<SantaTimerBlock> _timer;
    std::vector<std::shared_ptr<EventLevelIcon>> _levelIcons;
    std::vector<std::shared_ptr<ChestIcon>> _chests;
    std::shared_ptr<platform::display::TextField> _description;
    std::shared_ptr<platform::display::TextField> _chestText;
    std::shared_ptr<dialog::bonusAnimator::BonusAnimator> _bonusAnimator;
    std::shared_ptr<competition::CompetitionMultiplierElement> _badge;
    bool _canBuy = false;
    bool _purchaseRunning = false;
    bool _slidIn = false;
};

}  // namespace project::specialEvents::xmasGift
