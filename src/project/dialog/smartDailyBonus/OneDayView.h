#pragma once
// One day's circle of the daily bonus: the circle (with the day's gift once the day is reached)
// and its "Day n" label. Today's circle is covered first (show) and then unveiled
// (startShowing); the end of the unveiling credits the day's gifts and raises shownEvent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "project/location/QuickView.h"

namespace platform::display {
class Sprite;
class TextField;
}  // namespace platform::display

namespace project::dialog::smartDailyBonus {

class OneDayView : public location::QuickView {
public:
    // Seconds of the unveiling.
    static constexpr double REVEAL_TIME = 0.7;

    static std::shared_ptr<OneDayView> create(bool isReached, bool isTop, std::int32_t dayNum);
    // Reached: the day number is not above today's. Top: the label stands above the circle.
    OneDayView(bool isReached, bool isTop, std::int32_t dayNum);
    ~OneDayView() override;

    // Lays the cover over the day and hides its main part (today's day only).
    void show();
    // Unveils the gift: the cover shrinks away as the main part grows in (PutBonusS).
    void startShowing();
    // Credits the day's gifts to the boosters, writes the store once, then shownEvent. Only the
    // first call credits.
    void addBonuses();
    void destroy() override;

    // Raised once, after the gifts were credited (no argument).
    const std::shared_ptr<orrinFramework::util::EventSender> shownEvent =
        orrinFramework::util::EventSender::create(this);

    // The day's gifts, booster names and counts at the same place, in the order bomb1, bomb2,
    // bomb3, hammer, time.
    const std::vector<std::string>& strings() const { return _strings; }
    const std::vector<std::int32_t>& count() const { return _count; }
    bool isReached() const { return _isReached; }
    bool isTop() const { return _isTop; }
    std::int32_t dayNum() const { return _dayNum; }
    bool isCredited() const { return _credited; }
    const std::shared_ptr<platform::display::Sprite>& mainPart() const { return _mainPart; }
    const std::shared_ptr<platform::display::Sprite>& cover() const { return _cover; }
    const std::shared_ptr<platform::display::TextField>& label() const { return _label; }
    // The "+n" of the gift's badge; null on a day not reached.
    const std::shared_ptr<platform::display::TextField>& badgeText() const { return _badgeText; }
    // The name of the picture in the circle: the gift's, or "q_sign" on a day not reached.
    const std::string& pictureName() const { return _pictureName; }

private:
    void build();
    // The look of a day not reached: the round back with a question sign, centred.
    std::shared_ptr<platform::display::Sprite> unknownDay();
    DisplayPtr centred(const std::string& name, double scale);

    bool _isReached;
    bool _isTop;
    std::int32_t _dayNum;
    bool _credited = false;
    std::vector<std::string> _strings;
    std::vector<std::int32_t> _count;
    std::string _pictureName;
    std::shared_ptr<platform::display::Sprite> _mainPart;
    std::shared_ptr<platform::display::Sprite> _cover;
    std::shared_ptr<platform::display::TextField> _label;
    std::shared_ptr<platform::display::TextField> _badgeText;
};

}  // namespace project::dialog::smartDailyBonus
