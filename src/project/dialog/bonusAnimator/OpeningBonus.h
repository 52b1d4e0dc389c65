#pragma once
// One gift's bubble in the booster reward animation: a ring of four snowflake quarters and the
// booster with its count badge. It pops open by itself as soon as it is made (28/60 s, then
// openedEvent) and shrinks away on startRemove (20/60 s, then removeEvent). Every tween runs on
// the main animation clock, linear.
#include <cstdint>
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/View.h"

namespace platform::display {
class TextField;
}

namespace project::dialog::bonusAnimator {

class OpeningBonus : public abstract::View {
public:
    // Frames (of 60 a second) of the opening and the removal.
    static constexpr double GROW_FIRST = 7.0 / 60;
    static constexpr double GROW_SECOND = 21.0 / 60;
    static constexpr double RING_WAIT = 10.0 / 60;
    static constexpr double RING_GROW = 7.0 / 60;
    static constexpr double RING_BACK = 11.0 / 60;
    static constexpr double OPENING = GROW_FIRST + GROW_SECOND;
    static constexpr double REMOVAL = 20.0 / 60;

    // bonusStr: the booster's picture; count: the units given.
    static std::shared_ptr<OpeningBonus> create(const std::string& bonusStr, std::int32_t count);
    OpeningBonus(std::string bonusStr, std::int32_t count);
    ~OpeningBonus() override;

    void startRemove();
    void destroy() override;

    // Sender: the bubble.
    const std::shared_ptr<orrinFramework::util::EventSender> openedEvent =
        orrinFramework::util::EventSender::create(this);
    const std::shared_ptr<orrinFramework::util::EventSender> removeEvent =
        orrinFramework::util::EventSender::create(this);

    const std::shared_ptr<platform::display::Sprite>& boosterGroup() const { return _group; }
    const std::shared_ptr<platform::display::Sprite>& ring() const { return _ring; }
    const std::shared_ptr<platform::display::TextField>& countText() const { return _countTxt; }
    bool isOpened() const { return _opened; }

private:
    void build();
    void startOpening();
    void stopTweens();

    std::string _bonusStr;
    std::int32_t _count;
    bool _opened = false;
    bool _removing = false;
    std::shared_ptr<platform::display::Sprite> _group;
    std::shared_ptr<platform::display::Sprite> _ring;
    std::shared_ptr<platform::display::TextField> _countTxt;
};

}  // namespace project::dialog::bonusAnimator
