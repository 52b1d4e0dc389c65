#pragma once
// The event level of the gift quest's main dialog: playable, waiting for its next try (with the
// wait counting down under it), unavailable or done, each with its picture and its tap. A tap
// while the dialog's input lock is on is ignored without a sound.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "project/dialog/specialEvents/general/EventTimerView.h"

namespace platform::display {
class TextField;
}
namespace project::buttons {
class TwoDisplaysButton;
}

namespace project::specialEvents::xmasGift {

namespace data {
class SantaEventData;
struct EventLevelData;
}  // namespace data

class EventLevelIcon : public dialog::specialEvents::general::EventTimerView {
public:
    static constexpr const char* PICTURE = "play_event";
    static constexpr const char* DONE_PICTURE = "play_event_passedMc";
    static constexpr const char* WAIT_PLATE = "TimmerPlayMc";
    // The side of the level's picture (design units).
    static constexpr double PICTURE_SIZE = 150;
    static constexpr double DONE_SHIFT_X = -10;
    static constexpr double DONE_SHIFT_Y = -12;
    static constexpr double WAIT_TEXT_SIZE = 42;
    static constexpr double WAIT_TEXT_MAX_WIDTH = 150;

    using LockQuery = std::function<bool()>;

    // Fails with "No have EventLevelData with index: <index>" without a current event or without
    // the slot. state is replaced by the computed one.
    static std::shared_ptr<EventLevelIcon> create(std::int32_t levelEventIndx,
                                                  std::int32_t levelNum, LockQuery isUILock,
                                                  std::int32_t state = -1);
    EventLevelIcon(std::int32_t levelEventIndx, std::int32_t levelNum, LockQuery isUILock);

    std::int32_t LevelIndex() const { return _index; }
    std::int32_t levelNum() const { return _levelNum; }
    std::int32_t state() const { return _state; }
    std::string getTextByButtonState() const;
    // Recomputes (the same failure as construction), rebuilds, then raises onUpdated with
    // {objectToStick: the content, stateIndex: the slot index} (a std::any of Updated).
    void UpdateContent();
    void destroy() override;

    struct Updated {
        std::shared_ptr<platform::display::Sprite> objectToStick;
        std::int32_t stateIndex;
    };
    std::shared_ptr<orrinFramework::util::EventSender> onUpdated =
        orrinFramework::util::EventSender::create(this);

    // The tap (public for tests and the dialog's picture tests).
    void onTap();
    const std::shared_ptr<buttons::TwoDisplaysButton>& button() const { return _button; }
    const std::shared_ptr<platform::display::DisplayObject>& picture() const { return _picture; }
    const std::shared_ptr<platform::display::DisplayObject>& waitPlate() const { return _plate; }
    const std::shared_ptr<platform::display::TextField>& waitText() const { return _waitText; }

protected:
    void updateTimerText(const std::string& timeText) override;

private:
    void recompute();
    void buildContent();
    void clearContent();
    void startLevel();
    void onWaitOver();

    std::int32_t _index;
    std::int32_t _levelNum;
    LockQuery _isUILock;
    std::int32_t _state = -1;
    double _wait = 0;
    std::shared_ptr<data::SantaEventData> _event;
    std::shared_ptr<platform::display::DisplayObject> _picture;
    std::shared_ptr<buttons::TwoDisplaysButton> _button;
    std::shared_ptr<platform::display::DisplayObject> _plate;
    std::shared_ptr<platform::display::TextField> _waitText;
};

}  // namespace project::specialEvents::xmasGift
