#pragma once
// One chest of the gift quest's main dialog: bronze (0), silver (1) or gold (2). Available, it
// shows its own picture and opens for its price in keys; after an opening it waits, with the
// wait counting down under it. A purchase takes the keys, stamps the opening and records the
// chest's boosters as owed in one store write; then it plays the opening and hands the gifts to
// the dialog's reward animation, which pays them unit by unit as they land.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/data/GiftBoosterData.h"
#include "project/dialog/specialEvents/general/EventTimerView.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/config/ChestsConfig.h"

namespace platform::display {
class TextField;
}
namespace project::buttons {
class TouchButton;
}
namespace zentrope::display {
class Movie;
}

namespace project::specialEvents::xmasGift {

namespace data {
struct EventChestData;
}

class ChestIcon : public dialog::specialEvents::general::EventTimerView {
public:
    // What a run of the reward animation pays from (PendingGrants).
    static constexpr const char* GRANT_SOURCE = SantaQuestEventManager::CHEST_GRANT_SOURCE;
    static constexpr const char* CHEST_MOVIE = "chest_mc";
    static constexpr double WAIT_TEXT_SIZE = 52;
    static constexpr double WAIT_TEXT_MAX_WIDTH = 200;
    static constexpr const char* WAIT_INITIAL_TEXT = "2d 03:44";
    // Seconds after a purchase: the gifts start, the chest shows again.
    static constexpr double PRIZE_DELAY = 0.8;
    static constexpr double BACK_DELAY = 1.5;

    struct Graphics {
        std::int32_t frame;
        const char* openMovie;
    };
    // By chest id; none for an id outside the table.
    static const Graphics* graphicsOf(std::int32_t chestId);
    // The gifts' start offsets from the chest (design units), by the number of gifts (1..4).
    static std::vector<platform::display::Point> giftOffsets(std::size_t count);

    using PurchaseQuery = std::function<bool()>;
    // Fails with "Can`t find chest data." without the chest slot and with "ALARM CHEST DATA ==
    // NULL" for a chest id without graphics.
    static std::shared_ptr<ChestIcon> create(std::int32_t chestId, PurchaseQuery onCheckChest);
    ChestIcon(std::int32_t chestId, PurchaseQuery onCheckChest);

    std::int32_t chestId() const { return _chestId; }
    const config::OneChestData& ChestConfig() const { return _contents; }
    const std::vector<project::data::GiftBoosterData>& BoostersGiftData() const { return _gifts; }
    std::int32_t chestCost() const { return _cost; }
    bool isAvailable() const { return _available; }
    void destroy() override;

    // Raised with the chest as sender.
    std::shared_ptr<orrinFramework::util::EventSender> EventBuyChest =
        orrinFramework::util::EventSender::create(this);
    std::shared_ptr<orrinFramework::util::EventSender> EventChestStartPrize =
        orrinFramework::util::EventSender::create(this);

    // The tap (public for tests).
    void onTap();
    const std::shared_ptr<zentrope::display::Movie>& chestMovie() const { return _chest; }
    const std::shared_ptr<zentrope::display::Movie>& openingMovie() const { return _opening; }
    const std::shared_ptr<buttons::TouchButton>& button() const { return _button; }
    const std::shared_ptr<platform::display::TextField>& waitText() const { return _waitText; }

protected:
    void updateTimerText(const std::string& timeText) override;

private:
    void buildContent();
    void clearChest();
    void makeOpeningMovie();
    void purchase();
    void playOpening();
    void onWaitOver();
    void onOpeningEnd();
    void startPrize();
    void showBack();

    std::int32_t _chestId;
    PurchaseQuery _onCheckChest;
    const Graphics* _graphics = nullptr;
    std::int32_t _cost = -1;
    config::OneChestData _contents;
    std::vector<project::data::GiftBoosterData> _gifts;
    bool _available = false;
    std::shared_ptr<zentrope::display::Movie> _chest;
    std::shared_ptr<buttons::TouchButton> _button;
    std::shared_ptr<zentrope::display::Movie> _opening;
    std::shared_ptr<platform::display::TextField> _waitText;
};

}  // namespace project::specialEvents::xmasGift
