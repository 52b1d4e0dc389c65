#pragma once
// Asks whether to spend one extra-time booster. Use raises useTimeEvent once (the time icon
// then spends the booster and refills the countdown) and closes; the close button spends
// nothing. The level screen pauses the level while it shows.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "project/dialog/Dialog.h"

namespace project::buttons::timeActions {
class UseTimeButton;
}

namespace project::dialog {

class TimeConfirmDialog : public Dialog {
public:
    static constexpr int WIDTH = 846;
    static constexpr int HEIGHT = 754;

    TimeConfirmDialog();
    ~TimeConfirmDialog() override;

    // Raised once, without an argument, when the player confirms.
    const std::shared_ptr<orrinFramework::util::EventSender> useTimeEvent =
        orrinFramework::util::EventSender::create(this);
    const std::shared_ptr<buttons::timeActions::UseTimeButton>& useButton() const {
        return _useBtn;
    }
    void destroy() override;

protected:
    void build() override;
    // The use button's touch handler goes first, then the base's close.
    void startDestroy() override;

private:
    void onUseTouched();

    bool _pressed = false;
    std::shared_ptr<buttons::timeActions::UseTimeButton> _useBtn;
};

}  // namespace project::dialog
