#pragma once
// The explaining window of the account deletion: a title, a column of texts, an action button
// and a green cancel button (with a close button that cancels when asked for). It shows in
// place and takes taps at once; each button raises its event, then the window closes at once.
#include <memory>
#include <string>
#include <vector>

#include "project/dialog/ZentropeDialog.h"

namespace platform::display {
class DisplayObject;
}

namespace project::common::accountDeletion::dialogs {

class AccountDeletionInfoDialog : public dialog::ZentropeDialog {
public:
    static constexpr double WIDTH = 1238;
    static constexpr double HEIGHT = 1074;
    static constexpr double TITLE_Y = 40;
    static constexpr double TEXT_SIZE = 42;
    static constexpr int TEXT_BOX_WIDTH = 1020;
    static constexpr int TEXT_BOX_HEIGHT = 582;
    static constexpr double TEXT_TOP = 210;
    static constexpr double TEXT_GAP = 30;
    static constexpr int BUTTON_WIDTH = 560;

    // Texts are shown as given (the caller looks their ids up).
    AccountDeletionInfoDialog(std::string title, std::vector<std::string> descriptions,
                              std::string actionButtonLabel, bool needClose = false);

    const std::shared_ptr<orrinFramework::util::EventSender> actionButtonClicked =
        orrinFramework::util::EventSender::create(this);
    const std::shared_ptr<orrinFramework::util::EventSender> cancelButtonClicked =
        orrinFramework::util::EventSender::create(this);

    const std::shared_ptr<buttons::TouchButton>& actionButton() const { return _actionBtn; }
    const std::shared_ptr<buttons::TouchButton>& cancelButton() const { return _cancelBtn; }
    const std::vector<std::shared_ptr<platform::display::DisplayObject>>& texts() const {
        return _texts;
    }
    void onClose() override;
    void destroy() override;

protected:
    void build() override;

private:
    void answer(const std::shared_ptr<orrinFramework::util::EventSender>& event);

    std::string _title;
    std::vector<std::string> _descriptions;
    std::string _actionLabel;
    bool _needClose;
    std::shared_ptr<buttons::TouchButton> _actionBtn;
    std::shared_ptr<buttons::TouchButton> _cancelBtn;
    std::vector<std::shared_ptr<platform::display::DisplayObject>> _texts;
};

}  // namespace project::common::accountDeletion::dialogs
